#pragma once
// Working a window with the keyboard alone, as a test does: keys go to the
// widget with the focus (else to the active window), Tab walks to a
// control, and the focus is read back by the control's object name. A
// recorder of the accessibility events tells a real focus change from one a
// screen reader would hear falsely.

#include "TestSupport.h"

#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

// The offscreen platform has no screen reader behind it, so Qt sends the
// accessibility events nowhere. Its accessibility object (Qt's own platform
// interface, not a public class) is switched on by hand, as a screen
// reader's bridge switches it on, so that every event reaches the
// recorder below as it would reach the bridge.
class QPlatformAccessibility {
public:
    void setActive(bool active);
};
class QPlatformIntegration {
public:
    QPlatformAccessibility *accessibility() const;
};
class QGuiApplicationPrivate {
public:
    static QPlatformIntegration *platform_integration;
};

namespace focuskit {

// The object name of the control with the focus; a picture button's inner
// button answers by the picture button's name. "" when nothing has it.
inline QString nameOf(const QObject *w)
{
    if (!w)
        return {};
    if (w->objectName() == QLatin1String("Bouton") && w->parent())
        return w->parent()->objectName();
    return w->objectName();
}

inline QString focusName()
{
    return nameOf(QApplication::focusWidget());
}

// Lets queued handlers (a tick's, a closed window's) run.
inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// One key press and release where the platform sends it.
inline void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no window takes keys";
    QTest::keyClick(target, k, modifiers);
    settle();
}

// Tab until the focus is in `target` (at most a window's worth of stops).
inline void tabTo(const QWidget *target, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < 80; ++i) {
        const QWidget *f = QApplication::focusWidget();
        if (f && (f == target || target->isAncestorOf(f)))
            return;
        key(Qt::Key_Tab, modifiers);
    }
    ADD_FAILURE() << "Tab never reaches " << target->objectName().toStdString() << ", the focus is on "
                  << focusName().toStdString();
}

// A language in force for the test, its server copied into the program
// folder the window reads it from (so the window's own switch finds it);
// English again at the end.
class LanguageFor {
public:
    LanguageFor(const QString &code, const QString &programFolder)
    {
        const QString server = QStringLiteral("/YRN_FR.clsResources.so");
        QFile::copy(QStringLiteral(SONVARIK_BINARY_DIR) + server, programFolder + server);
        shared::SetLanguage(code);
        EXPECT_EQ(shared::declare().Language, code);
    }
    ~LanguageFor() { shared::SetLanguage(QStringLiteral("US")); }
    LanguageFor(const LanguageFor &) = delete;
    LanguageFor &operator=(const LanguageFor &) = delete;
};

// The accessibility events of the program while it lives, as a screen
// reader's bridge receives them.
class AccessEvents {
public:
    struct Event {
        QAccessible::Event type;
        QString object; // nameOf() the object
        int child;
        bool enabled; // of the object when the event came
    };

    AccessEvents()
    {
        instance() = this;
        if (QPlatformIntegration *platform = QGuiApplicationPrivate::platform_integration)
            if (QPlatformAccessibility *accessibility = platform->accessibility())
                accessibility->setActive(true);
        EXPECT_TRUE(QAccessible::isActive());
        m_previous = QAccessible::installUpdateHandler(&AccessEvents::handle);
    }
    ~AccessEvents()
    {
        QAccessible::installUpdateHandler(m_previous);
        if (QPlatformIntegration *platform = QGuiApplicationPrivate::platform_integration)
            if (QPlatformAccessibility *accessibility = platform->accessibility())
                accessibility->setActive(false);
        instance() = nullptr;
    }
    AccessEvents(const AccessEvents &) = delete;
    AccessEvents &operator=(const AccessEvents &) = delete;

    void clear() { events.clear(); }
    // The objects that got a focus event, in order ("JobList#2": a row).
    QStringList focused() const
    {
        QStringList out;
        for (const Event &e : events)
            if (e.type == QAccessible::Focus)
                out << (e.child >= 0 ? e.object + QStringLiteral("#%1").arg(e.child) : e.object);
        return out;
    }
    int count(QAccessible::Event type, const QString &object) const
    {
        int n = 0;
        for (const Event &e : events)
            n += e.type == type && e.object == object;
        return n;
    }

    std::vector<Event> events;

private:
    static AccessEvents *&instance()
    {
        static AccessEvents *current = nullptr;
        return current;
    }
    static void handle(QAccessibleEvent *event)
    {
        AccessEvents *self = instance();
        if (!self)
            return;
        QObject *object = event->object();
        const auto *w = qobject_cast<const QWidget *>(object);
        self->events.push_back({event->type(), nameOf(object), event->child(), !w || w->isEnabled()});
    }

    QAccessible::UpdateHandler m_previous = nullptr;
};

} // namespace focuskit
