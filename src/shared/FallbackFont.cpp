/*
 * Replaces the font family throughout a window when Tahoma is not installed. Walker works in three
 * steps whose order matters: it notes the fonts of the Label3D controls, changes the other
 * controls, then puts back noted fonts that inheritance has altered. The notes hold raw pointers,
 * so no noted widget may be deleted in between.
 */
#include "shared/FallbackFont.h"

#include "controls/GraphicButton.h"
#include "controls/Label3D.h"
#include "controls/ProgressBar.h"
#include "shared/core/Declare.h"

#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <utility>
#include <vector>

namespace shared {

namespace {

bool isLabel3D(const QWidget *w)
{
    return qobject_cast<const controls::Label3D *>(w) != nullptr;
}

QFont withFallbackFamily(QFont font)
{
    font.setFamily(QString::fromLatin1(FallbackFontFamily));
    return font;
}

class Walker {
public:
    void visit(QWidget *w)
    {
        if (w->isWindow() || qobject_cast<QMenuBar *>(w) || qobject_cast<QMenu *>(w))
            return;
        if (isLabel3D(w))
            return;
        // These two pass their Font on to their inner parts themselves.
        if (auto *button = qobject_cast<controls::GraphicButton *>(w)) {
            button->Font(withFallbackFamily(button->Font()));
            return;
        }
        if (auto *bar = qobject_cast<controls::ProgressBar *>(w)) {
            bar->Font(withFallbackFamily(bar->Font()));
            return;
        }
        // The parent comes first, so its children inherit the family; visiting them afterwards
        // also reaches those with a family of their own.
        w->setFont(withFallbackFamily(w->font()));
        visitChildren(w);
    }

    void visitChildren(QWidget *parent)
    {
        for (QObject *child : parent->children())
            if (auto *w = qobject_cast<QWidget *>(child))
                visit(w);
    }

    // A Label3D keeps the font it has: a font set on a container around it
    // would otherwise reach it by inheritance. Noted before anything changes.
    void keepLabels(QWidget *window)
    {
        for (QWidget *w : window->findChildren<QWidget *>())
            if (isLabel3D(w)) {
                m_kept.emplace_back(w, w->font());
                for (QWidget *inner : w->findChildren<QWidget *>())
                    m_kept.emplace_back(inner, inner->font());
            }
    }

    void restoreKept()
    {
        // A label is noted before its inner widgets, so its restored font has already reached them
        // when their own fonts are compared.
        for (auto &[widget, font] : m_kept)
            if (widget->font() != font)
                widget->setFont(font);
    }

private:
    std::vector<std::pair<QWidget *, QFont>> m_kept;
};

} // namespace

void ApplyFallbackFont(QWidget *window)
{
    if (!window || declare().TahomaInstalled)
        return;
    Walker walker;
    walker.keepLabels(window);
    // Starts at the children, because visit() returns at once for a window.
    walker.visitChildren(window);
    walker.restoreKept();
}

} // namespace shared
