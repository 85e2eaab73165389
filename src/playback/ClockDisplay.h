#pragma once
// The holder of the preview clock's eight picture cells: for a screen
// reader one static text named by the clock's text ("01:02:05"; the
// window's load gives it the start of the file), whatever frame holds it,
// without the cells beneath it.
//
// UI thread only.

#include <QString>
#include <QWidget>

namespace playback {

class ClockDisplay : public QWidget {
    Q_OBJECT
public:
    explicit ClockDisplay(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Sets the accessible name and tells screen readers it changed.
    void setText(const QString &text);

private:
    QString m_text;
};

} // namespace playback
