/*
 * Gives screen readers a description of the custom controls, which Qt's stock interfaces would
 * describe by their base class alone. Qt calls controlAccessibleFactory with a class name and an
 * object; the factory picks one of the interface classes above it, or returns null to leave the
 * object to Qt. The interfaces keep no copy of a control's state: they ask the live widget at each
 * query. Actions and values coming from the reader go back through the control's own user-input
 * methods, so the host window hears of them as of a user's.
 */
#include "controls/ControlAccessibility.h"

#include "controls/GraphicButton.h"
#include "controls/Label3D.h"
#include "controls/ProgressBar.h"
#include "controls/SelectionSlider.h"

#include <QAccessibleWidget>

namespace controls {

// Attached to the inner push button, which is what takes the focus, but answers from the
// GraphicButton around it. It stands outside the unnamed namespace below, so it has a name that
// other files can refer to.
class GraphicButtonAccessible : public QAccessibleWidget {
public:
    GraphicButtonAccessible(QWidget *bouton, GraphicButton *owner)
        : QAccessibleWidget(bouton, QAccessible::Button)
        , m_owner(owner)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // The tool tip, else the caption, else the name its window gave
            // the whole control (for a button whose tool tip comes later).
            const QString tip = m_owner->ToolTip();
            if (!tip.isEmpty())
                return tip;
            return m_owner->Caption().isEmpty() ? m_owner->accessibleName() : m_owner->Caption();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Either flag counts, so a press held by the space bar and one held by the mouse are
        // reported alike.
        s.pressed = m_owner->m_keyPressed || m_owner->m_mousePressed;
        return s;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &actionName) override
    {
        // The press goes through the owner, which ignores it while the button is disabled or
        // another press is under way.
        if (actionName == pressAction())
            m_owner->pressFromAccessibility();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    // Not owned: it is the parent widget of the button this interface describes, as found by the
    // factory.
    GraphicButton *m_owner;
};

namespace {

class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressBarAccessible(ProgressBar *bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast must be explicit: the value interface is a second base class at its own
        // address, and a void pointer to the whole object would be misread by the caller.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            // The text is taken from the bar's own layout calculation, not formatted here, so this
            // class holds no second rule for it.
            const auto pic = ProgressBar::layout(bar()->Value(), bar()->Min(), bar()->Max(), bar()->Orientation(),
                                                 bar()->innerRect().size());
            return pic.text;
        }
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return double(bar()->Value()); }
    void setCurrentValue(const QVariant &) override {} // read-only for the user
    QVariant maximumValue() const override { return double(bar()->Max()); }
    QVariant minimumValue() const override { return double(bar()->Min()); }
    // Zero, as there is no step for a user to make: setCurrentValue ignores what it is given.
    QVariant minimumStepSize() const override { return 0.0; }

private:
    ProgressBar *bar() const { return static_cast<ProgressBar *>(widget()); }
};

// The two copies are one text to the user: the control is a leaf.
class Label3DAccessible : public QAccessibleWidget {
public:
    explicit Label3DAccessible(Label3D *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<Label3D *>(widget())->Caption();
        return QAccessibleWidget::text(t);
    }
    // The four child queries must agree. If one still answered from the base class, a reader could
    // reach an inner copy, for instance by asking what lies at a point.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

// A value set through the screen reader's value interface is a user's
// move, as the arrow keys make it: the window acts on it (seeks, sets the
// balance) as it does on theirs.
class SelectionSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SelectionSliderAccessible(SelectionSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(slider()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant &value) override { slider()->moveAsUser(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    SelectionSlider *slider() const { return static_cast<SelectionSlider *>(widget()); }
};

// A window built on a plain widget would reach a screen reader as a mere
// area of its owner ("filler"), not as a window it can list and switch to.
bool isPlainWindow(const QString &className, const QWidget *widget)
{
    // Only ordinary windows and dialogs qualify; popups, tool windows and tool tips have other
    // window types and keep Qt's own answer.
    const Qt::WindowType type = widget->windowType();
    return className == QLatin1String("QWidget") && widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

} // namespace

namespace detail {

QAccessibleInterface *controlAccessibleFactory(const QString &className, QObject *object)
{
    // The test also makes the cast below valid, since isWidgetType is true only for a QWidget.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // These strings must match the full class names, namespace included, that the Q_OBJECT macro
    // records. After a renaming the code would still compile, but the control would lose its
    // interface.
    if (className == QLatin1String("controls::detail::BoutonButton")) {
        if (auto *owner = qobject_cast<GraphicButton *>(widget->parentWidget()))
            return new GraphicButtonAccessible(widget, owner);
        // Null is not an error here: Qt goes on to the base class, so such a button is still
        // described as a push button.
        return nullptr;
    }
    if (className == QLatin1String("controls::ProgressBar"))
        return new ProgressBarAccessible(static_cast<ProgressBar *>(widget));
    if (className == QLatin1String("controls::Label3D"))
        return new Label3DAccessible(static_cast<Label3D *>(widget));
    if (className == QLatin1String("controls::SelectionSlider"))
        return new SelectionSliderAccessible(static_cast<SelectionSlider *>(widget));
    // Comes last because Qt asks again for each base class in turn: a control gets its own
    // interface before the name QWidget is ever tried.
    if (isPlainWindow(className, widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace detail

} // namespace controls
