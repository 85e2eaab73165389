#pragma once
// A juke-box face that records what the run does: the media commands (with
// the file loaded when each was sent), the files played, the enabled state
// of the controls, the timer and the icon; and a media control that plays
// nothing, for tests of the window's texts and names.

#include "platform/core/MediaControl.h"
#include "playback/JukeBoxRun.h"

#include <QString>
#include <QStringList>

#include <map>

namespace jukekit {

using playback::JukeControl;
using playback::RepeatMode;

class RecordingFace : public playback::JukeBoxFace {
public:
    RepeatMode mode = RepeatMode::AllTracks;
    int allCount = 1;
    int songCount = 1;
    std::map<JukeControl, bool> enabled; // never switched: on
    bool timer = false;
    int icon = 0;
    QString file;         // the media control's file name
    QStringList commands; // as sent
    QStringList played;   // the file of every "Play"
    int64_t lengthMs = 1000; // of every file

    RepeatMode selectedMode() const override { return mode; }
    int chosenCount(RepeatMode m) const override { return m == RepeatMode::OneTrack ? songCount : allCount; }
    void enableControl(JukeControl c, bool on) override { enabled[c] = on; }
    void setTimerRunning(bool running) override { timer = running; }
    void showIcon(int number) override { icon = number; }
    void setMediaFile(const QString &path) override { file = path; }
    int sendMedia(const QString &command) override
    {
        commands << command;
        if (command == QStringLiteral("Play"))
            played << file;
        const auto it = failing.find(file);
        return it != failing.end() && it->second.contains(command) ? 262 : 0;
    }
    int64_t mediaLengthMs() const override { return lengthMs; }
    void tellUnplayable(const QString &path, int error) override
    {
        told << QStringLiteral("%1 %2").arg(path).arg(error);
    }

    // Files whose listed commands fail (with 262, a device failure).
    std::map<QString, QStringList> failing;
    QStringList told; // the boxes of runs that found nothing to play

    bool isEnabled(JukeControl c) const
    {
        const auto it = enabled.find(c);
        return it == enabled.end() || it->second;
    }
};

class SilentMedia : public platform::MediaControl {
public:
    int command(const QString &) override { return 0; }
};

} // namespace jukekit
