#pragma once
// Keys and mouse buttons straight from the kernel's input devices (event* in /dev/input, or the
// folder KORVEL_INPUT_DIR names): the one source that still sees every key and button under a
// Wayland compositor and while a game holds the pointer. Read-only and never grabbed, so every
// other program keeps its input. Reading the devices takes membership of the `input` group.
//
// Every device that reports keys or buttons is read; devices that appear later are opened as
// the folder reports them, and a device that goes away takes its held keys with it. Reads are
// non-blocking, whole records only and bounded per turn of the event loop, so a device (or a
// FIFO standing in for one) that floods or sends garbage costs the loop nothing but the time
// to skip it. Main thread only: each device's descriptor is watched by the event loop.

#include "input/RawInput.h"

#include <QString>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace korvel {

class EvdevBackend : public RawInputBackend {
public:
    // The folder the device files are in; KORVEL_INPUT_DIR, else /dev/input.
    static QString deviceFolder();
    // Whether at least one device in the folder can be opened for reading.
    static bool readable(const QString& folder);

    explicit EvdevBackend(QString folder, QObject* parent = nullptr);
    ~EvdevBackend() override;

    // Failed when the folder cannot be watched; PermissionDenied when it holds devices and
    // none of them may be read.
    OpenResult Open() override;
    bool ReadKeyboard(KeyboardState& keyboard) override;
    bool ReadMouse(MouseState& mouse) override;
    // Takes each device's held keys afresh from the kernel.
    void Acquire() override;
    void Refresh() override;

    int deviceCount() const { return static_cast<int>(devices_.size()); }

private:
    struct Device;

    // errno of the failed open, 0 when it was opened or skipped on purpose.
    int openDevice(const QString& name);
    void closeDevice(const QString& name);
    void readDevice(Device& device);
    void readFolder();
    void apply(Device& device, uint16_t type, uint16_t code, int32_t value);
    void resync(Device& device);
    void rebuild();
    void drop(Device* device);

    QString folder_;
    int inotify_ = -1;
    std::unique_ptr<QSocketNotifier> folderNotifier_;
    std::vector<std::unique_ptr<Device>> devices_;
};

} // namespace korvel
