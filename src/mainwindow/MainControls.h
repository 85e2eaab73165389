#pragma once
// The kinds of control the main window is built from, by role.

#include <QToolButton>
#include <QWidget>

namespace mainwindow {

// A picture push button: shows only its picture and takes its tool tip from
// its text number; raises clicked().
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);
};

// The owner-drawn progress bar: a filled part and the percentage, centred.
// Value is not range-checked; Min 0 and Max 1 by default.
class ProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);
    double Value() const { return m_value; }
    void setValue(double value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0.5;
    double m_min = 0.0;
    double m_max = 1.0;
};

} // namespace mainwindow
