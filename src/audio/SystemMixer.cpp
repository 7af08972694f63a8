/*
 * Maps the chosen sink and source indices to PulseAudio names and reads or sets their volumes.
 * Every call opens a fresh PulseContext, so a volume call connects twice: once to list the devices
 * and once for the volume.
 */
#include "audio/SystemMixer.h"

#include "audio/PulseContext.h"

namespace korvel {

bool SystemMixer::ready() const {
    return PulseContext().connected();
}

QString SystemMixer::sinkName() const {
    if (play_ < 0) return {};
    const auto sinks = PulseContext().sinks();
    // An index past the list's end, like -1, yields an empty name, which PulseContext resolves to
    // the server's default.
    return play_ < sinks.size() ? sinks[play_].name : QString();
}

QString SystemMixer::sourceName() const {
    if (record_ < 0) return {};
    const auto sources = PulseContext().sources();
    return record_ < sources.size() ? sources[record_].name : QString();
}

std::optional<double> SystemMixer::playVolume() const {
    return PulseContext().sinkVolume(sinkName());
}
std::optional<double> SystemMixer::recordVolume() const {
    return PulseContext().sourceVolume(sourceName());
}
bool SystemMixer::setPlayVolume(double volume) {
    return PulseContext().setSinkVolume(sinkName(), volume);
}
bool SystemMixer::setRecordVolume(double volume) {
    return PulseContext().setSourceVolume(sourceName(), volume);
}

} // namespace korvel
