// The reachability probe against this machine's own addresses. Cases that need a host that stays
// silent run again inside a network namespace of their own, where echoes to the loopback are
// ignored and port 80's accept queue is full: nothing they send can leave this machine.

#include "audio/Probe.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace korvel;

namespace {

const char* const kInsideVariable = "KORVEL_PROBE_NAMESPACE";

bool insideNamespace() {
    return qEnvironmentVariableIsSet(kInsideVariable);
}

bool writeFile(const char* path, const QByteArray& text) {
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

bool bringLoopbackUp() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::snprintf(request.ifr_name, sizeof request.ifr_name, "lo");
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return up;
}

sockaddr_in loopbackPort80() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(80);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

} // namespace

// A skip must leave the test function itself, so this cannot be a helper function.
#define REQUIRE_NAMESPACE()                                                                                  \
    if (!insideNamespace()) QSKIP("runs inside its own network namespace (casesInOwnNamespace)")

class TestProbe : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void reachesLoopback_data();
    void reachesLoopback();
    void failedLookupIsUnreached();
    void casesInOwnNamespace();

    // These run inside the namespace only (casesInOwnNamespace starts them there).
    void silentHost_data();
    void silentHost();
    void eventsRunWhileWaiting();
    void reachesByName();

private:
    void ignoreEchoes(bool ignore);

    int listener_ = -1;
    int filler_ = -1;
};

void TestProbe::initTestCase() {
    if (!insideNamespace()) return;
    QVERIFY(bringLoopbackUp());
    // Datagram echo sockets for our own group, as a desktop system allows them.
    const QByteArray group = QByteArray::number(::getgid());
    QVERIFY(writeFile("/proc/sys/net/ipv4/ping_group_range", group + ' ' + group));

    // A listener on port 80 whose accept queue one connection fills: the kernel drops every
    // further connection request without a word, as a host behind a silent firewall would.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(listener_ >= 0);
    const sockaddr_in a = loopbackPort80();
    QVERIFY(::bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0);
    QVERIFY(::listen(listener_, 0) == 0);
    filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(::connect(filler_, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0);
}

void TestProbe::cleanupTestCase() {
    if (filler_ >= 0) ::close(filler_);
    if (listener_ >= 0) ::close(listener_);
}

void TestProbe::ignoreEchoes(bool ignore) {
    // Only ever the namespace's own setting, never this machine's.
    QVERIFY(insideNamespace());
    QVERIFY(writeFile("/proc/sys/net/ipv4/icmp_echo_ignore_all", ignore ? "1" : "0"));
}

void TestProbe::reachesLoopback_data() {
    QTest::addColumn<int>("method");
    QTest::newRow("auto") << int(HostProbe::Method::Auto);
    // Nothing listens on port 80 here: the refusal is the answer.
    QTest::newRow("tcp") << int(HostProbe::Method::TcpConnect);
}

void TestProbe::reachesLoopback() {
    if (insideNamespace()) QSKIP("runs outside the namespace");
    QFETCH(int, method);
    QVERIFY(ProbeHost(QStringLiteral("127.0.0.1"), HostProbe::Method(method)));
}

void TestProbe::failedLookupIsUnreached() {
    // A name the resolver refuses without asking anyone.
    QVERIFY(!ProbeHost(QString()));
    QVERIFY(!ProbeHost(QStringLiteral("   ")));
}

void TestProbe::casesInOwnNamespace() {
    if (insideNamespace()) QSKIP("already inside");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kInsideVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--net"), QStringLiteral("--map-root-user"), QStringLiteral("--"),
                 QCoreApplication::applicationFilePath(), QStringLiteral("silentHost"),
                 QStringLiteral("eventsRunWhileWaiting"), QStringLiteral("reachesByName")});
    QVERIFY2(child.waitForStarted(5000), "unshare could not be started");
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    if (output.startsWith("unshare:")) QSKIP(qPrintable("no network namespace here: " + output.trimmed()));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // Every case ran rather than skipping.
    QVERIFY2(output.contains("Totals:") && output.contains(" 0 failed, 0 skipped"), output.constData());
}

void TestProbe::silentHost_data() {
    QTest::addColumn<int>("method");
    QTest::newRow("auto") << int(HostProbe::Method::Auto);
    QTest::newRow("icmp datagram") << int(HostProbe::Method::IcmpDatagram);
    QTest::newRow("icmp raw") << int(HostProbe::Method::IcmpRaw);
    QTest::newRow("tcp") << int(HostProbe::Method::TcpConnect);
}

void TestProbe::silentHost() {
    REQUIRE_NAMESPACE();
    QFETCH(int, method);
    ignoreEchoes(true);
    HostProbe probe;
    probe.setMethod(HostProbe::Method(method));
    QSignalSpy spy(&probe, &HostProbe::finished);
    probe.start(QStringLiteral("127.0.0.1"));
    if (spy.isEmpty()) QVERIFY(spy.wait(5000));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toBool(), false);
    const auto wanted = HostProbe::Method(method);
    // The silence came from the way asked for, not from a way the system refused.
    QCOMPARE(probe.usedMethod(),
             wanted == HostProbe::Method::Auto ? HostProbe::Method::IcmpDatagram : wanted);
    ignoreEchoes(false);
}

void TestProbe::eventsRunWhileWaiting() {
    REQUIRE_NAMESPACE();
    ignoreEchoes(true);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    QVERIFY(!ProbeHost(QStringLiteral("127.0.0.1")));
    QVERIFY(ran);
    ignoreEchoes(false);
}

void TestProbe::reachesByName() {
    REQUIRE_NAMESPACE();
    QVERIFY(ProbeHost(QStringLiteral("localhost")));
}

QTEST_GUILESS_MAIN(TestProbe)
#include "tst_probe.moc"
