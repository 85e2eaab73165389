#pragma once
// MidiRenderer: a Standard MIDI File turned into PCM samples with a General
// MIDI sound font, block by block, as fast as the caller asks.
//
// The synthesizer keeps no time of its own: the MIDI file's events advance
// with the samples rendered (FluidSynth's "sample" timing source), so the
// tune follows whoever consumes the samples, with no audio driver and no
// real-time clock. Rendering is 16-bit signed stereo, interleaved, little
// endian (the machine's order), at the rate given to open().
//
// Only this interface is seen by the rest of the program; the FluidSynth
// code behind it is a library of its own, linked to FluidSynth privately.
//
// A renderer is used by one thread at a time.

#include <QString>

#include <cstdint>
#include <memory>

namespace platform {

class MidiRenderer {
public:
    virtual ~MidiRenderer() = default;

    // Renders up to `frames` frames (4 bytes each) into `out`; returns how
    // many it rendered: fewer than asked, or 0, once the tune has ended.
    virtual int64_t render(int16_t *out, int64_t frames) = 0;
    // True once every event of the file has been played.
    virtual bool finished() const = 0;

    // Loads `soundFont` and the MIDI file `midiFile` (read whole, then no
    // longer used) for rendering at `sampleRate` frames per second. Nothing
    // when either cannot be read or is not of its kind.
    static std::unique_ptr<MidiRenderer> open(const QString &soundFont, const QString &midiFile, int sampleRate);

    // Whether `path` is a readable sound font file (SoundFont 2).
    static bool isSoundFont(const QString &path);
};

} // namespace platform
