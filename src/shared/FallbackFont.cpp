#include "shared/FallbackFont.h"

#include "shared/core/Declare.h"

#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QWidget>

#include <utility>
#include <vector>

namespace shared {

namespace {

bool isLabel3D(const QWidget *w)
{
    return w->inherits("controls::Label3D");
}

// The program's controls that own a "Font" property set their inner parts
// themselves.
bool hasFontProperty(const QWidget *w)
{
    const int index = w->metaObject()->indexOfProperty("Font");
    return index >= 0 && w->metaObject()->property(index).isWritable();
}

class Walker {
public:
    void visit(QWidget *w)
    {
        if (w->isWindow() || qobject_cast<QMenuBar *>(w) || qobject_cast<QMenu *>(w))
            return;
        if (isLabel3D(w))
            return;
        if (hasFontProperty(w)) {
            QFont f = w->property("Font").value<QFont>();
            f.setFamily(QString::fromLatin1(FallbackFontFamily));
            w->setProperty("Font", f);
            return;
        }
        QFont f = w->font();
        f.setFamily(QString::fromLatin1(FallbackFontFamily));
        w->setFont(f);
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
    walker.visitChildren(window);
    walker.restoreKept();
}

} // namespace shared
