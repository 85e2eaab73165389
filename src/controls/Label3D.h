#pragma once
// A caption with a relief look: the text drawn twice, a light grey copy
// (lblCaptionB, 0x00E0E0E0) lying 8 twips right of and below the front copy
// (lblCaptionF, in ForeColor). Both copies are plain text, centred, on a
// transparent background, as large as the control; 8 twips round to one
// pixel, so the back copy lies 1 px right of and below the front one and is
// cut off by the control's edge.
//
// Every setter ends by emitting PropertyChanged with the persisted name.
// UI thread only.

#include "controls/PropertyBag.h"
#include "platform/WinColor.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace controls {

class Label3D : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE Caption)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE ForeColor)

public:
    static constexpr int BackOffsetTwips = 8;
    static constexpr platform::WinColor BackCopyColor = 0x00E0E0E0u;
    static constexpr platform::WinColor DesignForeColor = 0x00000000u;

    explicit Label3D(QWidget *parent = nullptr);

    // The caption of both copies.
    QString Caption() const;
    void Caption(const QString &NewCaption);

    // The text colour of the front copy (a colour number); the back copy
    // keeps its light grey.
    platform::WinColor ForeColor() const { return m_foreColor; }
    void ForeColor(platform::WinColor NewColor);

    // A new instance placed by a host: the caption becomes the instance name.
    void InitProperties();

    // The stored form: "Caption" (default: the instance name, objectName()),
    // then "ForeColor" (always written). A stored form without "ForeColor"
    // keeps the current colour (black on a new instance).
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

signals:
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyForeColor();

    QLabel *m_lblCaptionB = nullptr;
    QLabel *m_lblCaptionF = nullptr;
    platform::WinColor m_foreColor = DesignForeColor;
};

} // namespace controls
