// korvel-bot: a headless Korvel client for scripts, tests and load.
#include "bot/Bot.h"
#include "bot/BotArguments.h"
#include "platform/StopSignals.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
// Flushing after every line lets a script reading the pipe see each event as soon as it is
// written.
void writeLine(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name, which ParseBotArguments does not expect.
    const korvel::BotArgumentsResult args = korvel::ParseBotArguments(app.arguments().mid(1));
    // Help is checked before errors, so --help prints the usage and exits 0 even next to a bad
    // argument.
    if (args.help) {
        std::fputs(qPrintable(korvel::BotUsage()), stdout);
        return 0;
    }
    if (!args.error.isEmpty()) {
        std::fprintf(stderr, "korvel-bot: %s\n%s", qPrintable(args.error), qPrintable(korvel::BotUsage()));
        return 3;
    }

    // SIGINT, SIGTERM and SIGHUP leave the server as --for does.
    korvel::StopSignals stop;
    // If the stop signals cannot be set up, the program exits 1 before any bot is made.
    if (!stop.isValid()) return 1;

    korvel::Bot bot(args.settings, writeLine);
    QObject::connect(&stop, &korvel::StopSignals::received, &bot, &korvel::Bot::Leave);
    // The code Bot passes with finished becomes the return value of app.exec().
    QObject::connect(&bot, &korvel::Bot::finished, &app, [](int code) { QCoreApplication::exit(code); });
    bot.Start();
    return app.exec();
}
