#pragma once
// A real media control that notes the file of every "Play", for the
// juke-box suites that check what was played and in which order.

#include "platform/core/MediaControl.h"

#include <QString>
#include <QStringList>

namespace testsupport {

class SpyMedia : public platform::MediaControl {
public:
    SpyMedia(platform::WaveOut *layer, QStringList &played)
        : MediaControl(layer)
        , m_played(played)
    {}
    int command(const QString &name) override
    {
        if (name == QStringLiteral("Play"))
            m_played << fileName();
        return MediaControl::command(name);
    }

private:
    QStringList &m_played;
};

} // namespace testsupport
