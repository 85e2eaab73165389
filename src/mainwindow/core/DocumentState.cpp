/*
 * Holds a playlist's path and its two flags, and turns them into the window's caption. untitle,
 * forgetName, emptied and markSaved end in restore(), which sets all three fields before it shows
 * the caption, so the callback never sees a half-updated state. markChanged sets its single flag
 * directly.
 */
#include "mainwindow/core/DocumentState.h"

#include "mainwindow/core/MainTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

#include <utility>

namespace mainwindow {

// Shows no caption yet, and the path stays empty until a later call sets it.
DocumentState::DocumentState(std::function<void(const QString &)> showCaption)
    : m_showCaption(std::move(showCaption))
{}

QString DocumentState::caption() const
{
    QString text = mainCaption(shared::declare().AppTitle, m_path);
    if (m_changed)
        text += shared::GetLocalString(shared::txt::Changed);
    return text;
}

void DocumentState::showCaption() const
{
    // Calling an empty std::function would throw.
    if (m_showCaption)
        m_showCaption(caption());
}

void DocumentState::languageChanged()
{
    if (!m_hasName)
        m_path = untitledPath();
    showCaption();
}

QString DocumentState::untitledPath()
{
    return shared::declare().AppPath + shared::GetLocalString(shared::txt::Untitled);
}

void DocumentState::untitle(bool changed)
{
    restore(untitledPath(), false, changed);
}

void DocumentState::forgetName()
{
    untitle(m_changed);
}

void DocumentState::emptied()
{
    if (!m_hasName)
        untitle(false);
}

void DocumentState::markChanged()
{
    // Further edits stop here, so only the first one shows the caption again.
    if (m_changed)
        return;
    m_changed = true;
    showCaption();
}

void DocumentState::markSaved(const QString &path)
{
    restore(path, true, false);
}

void DocumentState::restore(const QString &path, bool hasName, bool changed)
{
    m_path = path;
    m_hasName = hasName;
    m_changed = changed;
    showCaption();
}

} // namespace mainwindow
