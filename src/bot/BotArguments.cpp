/*
 * Turns korvel-bot's command line into BotSettings and supplies the usage text. ParseBotArguments
 * hands the arguments to ApplySwitches together with s.ports, then reads each argument it returns
 * as a name and an optional value split at the first '='. Each value is checked as it is read: a
 * talk file must open and carry a usable PCM wave header, folders must exist, and numbers must
 * parse. The first bad argument ends parsing with an error text, and checks that involve several
 * options run after the loop.
 */
#include "BotArguments.h"

#include "audio/WavIo.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>

namespace korvel {

// The same text serves --help and follows the error line for unusable arguments; its exit statuses
// match what main returns and Bot's ExitCode values.
QString BotUsage() {
    return QStringLiteral(
        "Usage: korvel-bot --server=HOST [options] [/CTCP=PORT] [/CUDP=PORT] [/SUDP=PORT]\n"
        "A headless Korvel client. It logs in, optionally joins a channel, and writes every event\n"
        "it sees as one JSON object per line on standard output.\n"
        "\n"
        "  --server=HOST            server address to join (required); an IPv6 address\n"
        "                           may be written in brackets, as [::1]\n"
        "  --name=NAME              user identity shown to others (default Bot)\n"
        "  --password=TEXT          connection password\n"
        "  --admin-password=TEXT    answer for the administrative password prompt\n"
        "  --channel=NAME           join this channel once the server announces it\n"
        "  --create                 create the channel named by --channel first\n"
        "  --mute=NAME              mute (or unmute) the user NAME once announced; repeatable\n"
        "  --kick=NAME              kick the user NAME once announced; repeatable\n"
        "  --bind=ADDRESS           local address the bot's sockets use (IPv4 or IPv6)\n"
        "  --for=SECONDS            leave after this long and exit 0\n"
        "  --program-version=M.m    version reported at login (default: this program's)\n"
        "  --talk=FILE.wav          send the file as voice, push to talk held for all of it;\n"
        "                           16-bit PCM, 8000 to 192000 Hz, 1 to 8 channels\n"
        "  --vox                    send it voice activated instead\n"
        "  --talk-after=SECONDS     wait this long after joining before talking (default 0)\n"
        "  --record=DIR             write what each of the three slots played to\n"
        "                           DIR/slot1.wav .. slot3.wav, all on the bot's own clock;\n"
        "                           a \"played\" event (slot) marks each time a slot ran out\n"
        "  --speak=DIR              synthesise every phrase the bot is sent (msgSay) into\n"
        "                           DIR/speech-1.wav, speech-2.wav, ... (22050 Hz mono) with\n"
        "                           the Female voice; a \"spoken\" event (file) follows each\n"
        "  --say=NAME=PHRASE        once joined, have the player NAME's program speak PHRASE;\n"
        "                           repeatable\n"
        "  --say-channel=CHANNEL=PHRASE\n"
        "                           once joined, have everyone in CHANNEL hear PHRASE;\n"
        "                           repeatable\n"
        "  --low-latency            play with the adaptive jitter buffer instead of the\n"
        "                           two-second hold-back; the \"playback\" event at the end\n"
        "                           counts blocks played, concealed and dropped, and underruns\n"
        "  --suppress-noise         pass the captured sound through the noise suppressor\n"
        "  --speakers               play the three slots through PulseAudio instead of\n"
        "                           into files (capture still reads --talk)\n"
        "  --help                   show this text\n"
        "\n"
        "Exit status: 0 after leaving, 1 when the link is lost or cannot be made,\n"
        "2 when the server refuses the login, 3 for unusable arguments.\n");
}

namespace {
// The header is checked before the run: a file the bot cannot talk is a mistake in the command.
QString talkFileProblem(const QString& path) {
    // The checks run in the order open, header, format, and the first failure becomes the text
    // after "has" in the --talk error; an empty text from pcmFormatProblem means the file can be
    // talked.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("no read permission");
    const auto info = WavIo::readHeader(file);
    if (!info) return QStringLiteral("no RIFF wave header");
    return WavIo::pcmFormatProblem(info->format);
}
} // namespace

BotArgumentsResult ParseBotArguments(const QStringList& arguments) {
    BotArgumentsResult result;
    BotSettings& s = result.settings;
    // The loop below sees only the arguments that ApplySwitches returns.
    const QStringList rest = ApplySwitches(s.ports, arguments);
    for (const QString& arg : rest) {
        // Only the first '=' splits, so "--say=Ann=hi" gives the name "--say" and the value
        // "Ann=hi". An argument with no '=' has no value, while "--name=" has an empty value that
        // needValue accepts.
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? arg : arg.left(eq);
        const QString value = eq < 0 ? QString() : arg.mid(eq + 1);
        const bool hasValue = eq >= 0;
        // Records the missing-value error and returns false, so each caller skips its assignment
        // and the check at the end of the iteration returns that error.
        auto needValue = [&]() {
            if (!hasValue) result.error = QStringLiteral("%1 needs a value").arg(name);
            return hasValue;
        };
        // A folder the bot writes into must be there before the run.
        auto folder = [&](QString& into) {
            if (!needValue()) return;
            // The path must already be a directory; it is stored as written.
            if (!QFileInfo(value).isDir())
                result.error = QStringLiteral("%1: no such folder %2").arg(name, value);
            else
                into = value;
        };
        // Help is recorded but parsing goes on, so a later bad argument still sets an error; main
        // checks help first anyway.
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            result.help = true;
        } else if (name == QLatin1String("--server")) {
            // "--server=" passes needValue with an empty value and is then caught by the
            // required-server check after the loop.
            if (needValue()) s.server = value;
        } else if (name == QLatin1String("--name")) {
            if (needValue()) s.name = value;
        } else if (name == QLatin1String("--password")) {
            if (needValue()) s.password = value;
        } else if (name == QLatin1String("--admin-password")) {
            if (needValue()) s.adminPassword = value;
        } else if (name == QLatin1String("--channel")) {
            if (needValue()) s.channel = value;
        } else if (name == QLatin1String("--create")) {
            // Flags take no value; text after an '=' on them is ignored.
            s.create = true;
        } else if (name == QLatin1String("--mute")) {
            // Each repetition appends, so --mute=A --mute=B queues both names.
            if (needValue()) s.muteNames << value;
        } else if (name == QLatin1String("--kick")) {
            if (needValue()) s.kickNames << value;
        } else if (name == QLatin1String("--bind")) {
            if (needValue()) {
                // A host name fails here because QHostAddress parses only literal addresses; the
                // host part from hostOfAddress is stored, not the argument as written.
                const QString host = hostOfAddress(value);
                if (QHostAddress(host).isNull())
                    result.error = QStringLiteral("--bind needs an IP address, not %1").arg(value);
                else
                    s.bind = host;
            }
        } else if (name == QLatin1String("--for")) {
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            if (!ok || seconds < 0)
                result.error = QStringLiteral("--for needs a number of seconds");
            else
                s.stayFor = seconds;
        } else if (name == QLatin1String("--program-version")) {
            // "3" gives 3 and 0, and "3.7" gives 3 and 7; "", "3.", "3.x" and "3.7.1" are refused
            // because a part fails toInt or there are more than two parts.
            const QStringList parts = value.split(QLatin1Char('.'));
            bool ok1 = false, ok2 = false;
            const int major = parts.value(0).toInt(&ok1);
            const int minor = parts.size() == 2 ? parts[1].toInt(&ok2) : 0;
            if (!ok1 || (parts.size() == 2 && !ok2) || parts.size() > 2)
                result.error = QStringLiteral("--program-version needs MAJOR.MINOR");
            else {
                s.versionMajor = major;
                s.versionMinor = minor;
            }
        } else if (name == QLatin1String("--talk")) {
            if (needValue()) {
                // The file test comes first, so a missing path gets its own message before any
                // attempt to read a header.
                if (!QFileInfo(value).isFile())
                    result.error = QStringLiteral("--talk: no such file %1").arg(value);
                else if (const QString problem = talkFileProblem(value); !problem.isEmpty())
                    result.error = QStringLiteral("--talk: %1 has %2").arg(value, problem);
                else
                    s.talkFile = value;
            }
        } else if (name == QLatin1String("--vox")) {
            s.vox = true;
        } else if (name == QLatin1String("--low-latency")) {
            s.lowLatency = true;
        } else if (name == QLatin1String("--suppress-noise")) {
            s.suppressNoise = true;
        } else if (name == QLatin1String("--speakers")) {
            s.speakers = true;
        } else if (name == QLatin1String("--talk-after")) {
            // As with --for, a negative or unparsable delay is refused; without the option the
            // delay stays 0.
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            if (!ok || seconds < 0)
                result.error = QStringLiteral("--talk-after needs a number of seconds");
            else
                s.talkAfter = seconds;
        } else if (name == QLatin1String("--record")) {
            folder(s.recordDir);
        } else if (name == QLatin1String("--speak")) {
            folder(s.speakDir);
        } else if (name == QLatin1String("--say") || name == QLatin1String("--say-channel")) {
            // Only the first '=' of the value divides the target from the phrase, so
            // "--say=Ann=a=b" says "a=b" to Ann. With no '=' split is -1 and the test below
            // refuses it, as it refuses a blank target or an empty phrase; the option's name picks
            // the list.
            const qsizetype split = value.indexOf(QLatin1Char('='));
            const QString to = value.left(split);
            const QString phrase = value.mid(split + 1);
            if (split < 0 || to.trimmed().isEmpty() || phrase.isEmpty())
                result.error = QStringLiteral("%1 needs NAME=PHRASE").arg(name);
            else
                (name == QLatin1String("--say") ? s.sayToPlayers : s.sayToChannels)
                    << BotSettings::Say{to, phrase};
        } else {
            // Anything unmatched, including a bare word without dashes, is an error rather than
            // skipped.
            result.error = QStringLiteral("unknown argument %1").arg(arg);
        }
        // Parsing stops at the first error, so later arguments go unchecked and the returned
        // settings are only partly filled.
        if (!result.error.isEmpty()) return result;
    }
    // Each of these checks may overwrite the one before, so with no --server and with --vox but no
    // --talk the message reported is "--vox needs --talk".
    if (!result.help && s.server.isEmpty()) result.error = QStringLiteral("--server is required");
    if (!result.help && s.create && s.channel.isEmpty())
        result.error = QStringLiteral("--create needs --channel");
    if (!result.help && s.vox && s.talkFile.isEmpty()) result.error = QStringLiteral("--vox needs --talk");
    return result;
}

} // namespace korvel
