#pragma once
// The legal warning: the conditions of use, shown modally over the main
// window at the end of start-up unless the user asked not to see it again.
//
// Construction is the box's load (fallback font, information sound, texts).
// Only `Ok` writes: it stores "HideWarning" of section "Custom" ("0" when
// `TjsAfficher` is ticked, "1" when not) and closes the box. The program's
// HideWarning variable is left as it is; the stored value counts from the
// next start. Show it through platform::execDialog.
//
// UI thread only.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace controls {
class GraphicButton;
}

namespace settings {

class LegalWarning : public QDialog {
    Q_OBJECT
public:
    // `owner` is the main window: the box is centred over it and has no
    // taskbar button of its own.
    explicit LegalWarning(QWidget *owner);

    // The message as composed: texts 332 to 338 joined by CR LF CR LF.
    QString messageText() const { return m_message; }

    QLabel *Titre() const { return m_titre; }
    QPlainTextEdit *Message() const { return m_messageBox; }
    QCheckBox *TjsAfficher() const { return m_tjsAfficher; }
    controls::GraphicButton *Ok() const { return m_ok; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Ok_Click();

    QString m_message;
    QLabel *m_titre = nullptr;
    QPlainTextEdit *m_messageBox = nullptr;
    QCheckBox *m_tjsAfficher = nullptr;
    controls::GraphicButton *m_ok = nullptr;
};

} // namespace settings
