#include "input/EvdevBackend.h"

#include "input/ScanCodes.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcEvdev, "korvel.input.evdev", QtWarningMsg)

namespace korvel {

namespace {

// A folder of hundreds of devices is not a desk; past this many the rest are left alone.
constexpr size_t kMaxDevices = 64;
// Records read per device per turn of the event loop; the rest wait for the next turn.
constexpr int kRecordsPerRead = 64;
constexpr int kReadsPerTurn = 4;
constexpr size_t kRecord = sizeof(input_event);

bool isDeviceName(const QString& name) {
    return name.startsWith(QLatin1String("event"));
}

template <size_t N> bool bit(const std::array<uint8_t, N>& bits, int n) {
    return n >= 0 && static_cast<size_t>(n / 8) < N && (bits[static_cast<size_t>(n / 8)] & (1u << (n % 8)));
}

} // namespace

struct EvdevBackend::Device {
    QString name;
    int fd = -1;
    bool kernelDevice = false; // a character device that answers the input ioctls
    QSocketNotifier* notifier = nullptr;
    KeyboardState keys{};
    std::array<uint8_t, 8> buttons{};
    std::array<char, kRecord> partial{};
    size_t partialBytes = 0;
};

QString EvdevBackend::deviceFolder() {
    const QString folder = qEnvironmentVariable("KORVEL_INPUT_DIR");
    return folder.isEmpty() ? QStringLiteral("/dev/input") : folder;
}

bool EvdevBackend::readable(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("event*")}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/') + name).constData(),
                              O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

EvdevBackend::EvdevBackend(QString folder, QObject* parent)
    : RawInputBackend(parent), folder_(std::move(folder)) {}

EvdevBackend::~EvdevBackend() {
    for (auto& d : devices_) {
        delete d->notifier;
        ::close(d->fd);
    }
    folderNotifier_.reset();
    if (inotify_ >= 0) ::close(inotify_);
}

RawInputBackend::OpenResult EvdevBackend::Open() {
    if (open_) return OpenResult::Ok;
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) return OpenResult::Failed;
    const QByteArray path = QFile::encodeName(folder_);
    if (inotify_add_watch(inotify_, path.constData(),
                          IN_CREATE | IN_ATTRIB | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF) <
        0) {
        qCInfo(lcEvdev) << "cannot watch" << folder_ << std::strerror(errno);
        ::close(inotify_);
        inotify_ = -1;
        return OpenResult::Failed;
    }
    folderNotifier_ = std::make_unique<QSocketNotifier>(inotify_, QSocketNotifier::Read);
    QObject::connect(folderNotifier_.get(), &QSocketNotifier::activated, this, [this] { readFolder(); });

    const QStringList names = QDir(folder_).entryList({QStringLiteral("event*")},
                                                      QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    int refused = 0;
    for (const QString& name : names) {
        const int error = openDevice(name);
        if (error == EACCES || error == EPERM) ++refused;
    }
    if (devices_.empty() && refused > 0) {
        folderNotifier_.reset();
        ::close(inotify_);
        inotify_ = -1;
        return OpenResult::PermissionDenied;
    }
    open_ = true;
    rebuild();
    return OpenResult::Ok;
}

int EvdevBackend::openDevice(const QString& name) {
    if (!isDeviceName(name) || devices_.size() >= kMaxDevices) return 0;
    for (const auto& d : devices_)
        if (d->name == name) return 0;
    const QByteArray path = QFile::encodeName(folder_ + QLatin1Char('/') + name);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return 0;
    }
    auto device = std::make_unique<Device>();
    device->name = name;
    device->fd = fd;
    if (S_ISCHR(st.st_mode)) {
        // Only what can report a key or button: keyboards, mice, pads, sticks, pedals.
        std::array<uint8_t, EV_MAX / 8 + 1> types{};
        if (::ioctl(fd, EVIOCGBIT(0, types.size()), types.data()) < 0 || !bit(types, EV_KEY)) {
            ::close(fd);
            return 0;
        }
        device->kernelDevice = true;
    }
    Device* d = device.get();
    d->notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(d->notifier, &QSocketNotifier::activated, this, [this, d] { readDevice(*d); });
    devices_.push_back(std::move(device));
    resync(*d);
    qCDebug(lcEvdev) << "reading" << name;
    return 0;
}

void EvdevBackend::drop(Device* device) {
    for (auto it = devices_.begin(); it != devices_.end(); ++it) {
        if (it->get() != device) continue;
        qCDebug(lcEvdev) << "device gone" << device->name;
        // The notifier may be the one that called us; it goes once the loop is out of it.
        device->notifier->setEnabled(false);
        device->notifier->deleteLater();
        ::close(device->fd);
        devices_.erase(it);
        break;
    }
    // Whatever it held is released.
    rebuild();
}

void EvdevBackend::closeDevice(const QString& name) {
    for (auto& d : devices_) {
        if (d->name == name) {
            drop(d.get());
            return;
        }
    }
}

void EvdevBackend::readDevice(Device& device) {
    std::array<char, kRecordsPerRead * kRecord> buffer{};
    for (int turn = 0; turn < kReadsPerTurn; ++turn) {
        std::memcpy(buffer.data(), device.partial.data(), device.partialBytes);
        const size_t room = buffer.size() - device.partialBytes;
        const ssize_t n = ::read(device.fd, buffer.data() + device.partialBytes, room);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
        if (n <= 0) {
            // End of the stream or the device unplugged (ENODEV): it reads as released.
            drop(&device);
            return;
        }
        const size_t total = device.partialBytes + static_cast<size_t>(n);
        const size_t whole = total / kRecord;
        for (size_t i = 0; i < whole; ++i) {
            input_event record{};
            std::memcpy(&record, buffer.data() + i * kRecord, kRecord);
            apply(device, record.type, record.code, record.value);
        }
        device.partialBytes = total - whole * kRecord;
        std::memcpy(device.partial.data(), buffer.data() + whole * kRecord, device.partialBytes);
        // A short read emptied the device; a full one may have left more for the next turn.
        if (static_cast<size_t>(n) < room) break;
    }
    rebuild();
}

void EvdevBackend::apply(Device& device, uint16_t type, uint16_t code, int32_t value) {
    if (type == EV_SYN && code == SYN_DROPPED) {
        // The kernel's queue overflowed: what we missed is in its own state.
        resync(device);
        return;
    }
    if (type != EV_KEY) return;
    // 1 pressed, 2 repeating, 0 released; any other value is not a key report.
    if (value < 0 || value > 2) return;
    const uint8_t down = value ? 0x80 : 0;
    if (const int button = MouseButtonFromLinuxButton(code)) {
        device.buttons[static_cast<size_t>(button - 1)] = down;
    } else if (const uint8_t scan = ScanCodeFromLinuxKey(code)) {
        device.keys[scan] = down;
    }
}

void EvdevBackend::resync(Device& device) {
    // A stream that is not a kernel device has no state to ask for but its own records.
    if (!device.kernelDevice) return;
    device.keys.fill(0);
    device.buttons.fill(0);
    std::array<uint8_t, KEY_MAX / 8 + 1> held{};
    if (::ioctl(device.fd, EVIOCGKEY(held.size()), held.data()) < 0) return;
    for (int code = 0; code <= KEY_MAX; ++code) {
        if (!bit(held, code)) continue;
        apply(device, EV_KEY, static_cast<uint16_t>(code), 1);
    }
}

void EvdevBackend::rebuild() {
    keyboard_.fill(0);
    mouse_.fill(0);
    for (const auto& d : devices_) {
        for (size_t i = 0; i < keyboard_.size(); ++i)
            keyboard_[i] |= d->keys[i];
        for (size_t i = 0; i < d->buttons.size(); ++i)
            mouse_[12 + i] |= d->buttons[i];
    }
}

void EvdevBackend::readFolder() {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (int turn = 0; turn < kReadsPerTurn; ++turn) {
        const ssize_t n = ::read(inotify_, buffer.data(), buffer.size());
        if (n <= 0) return;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & (IN_DELETE_SELF | IN_IGNORED)) {
                // The folder itself is gone: so is every device in it.
                while (!devices_.empty())
                    drop(devices_.back().get());
                continue;
            }
            if (!event->len) continue;
            const QString name = QFile::decodeName(event->name);
            if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                closeDevice(name);
            else if (event->mask & (IN_CREATE | IN_MOVED_TO | IN_ATTRIB))
                openDevice(name); // a node whose access was just granted comes with IN_ATTRIB
        }
    }
    rebuild();
}

void EvdevBackend::Refresh() {
    // Devices may drop out while being read; walk a copy of the list.
    std::vector<Device*> all;
    for (auto& d : devices_)
        all.push_back(d.get());
    for (Device* d : all)
        readDevice(*d);
}

bool EvdevBackend::ReadKeyboard(KeyboardState& keyboard) {
    keyboard = keyboard_;
    return open_;
}

bool EvdevBackend::ReadMouse(MouseState& mouse) {
    mouse = mouse_;
    return open_;
}

void EvdevBackend::Acquire() {
    for (auto& d : devices_)
        resync(*d);
    rebuild();
}

} // namespace korvel
