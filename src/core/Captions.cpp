/*
 * Builds the caption text of list entries from the client tables. Counts come from scanning user
 * indexes 1 to count() and asking the caller's listed callback, because only the list knows which
 * users have an entry.
 */
#include "Captions.h"

namespace korvel {

QString CountSuffix(int32_t count) {
    // Zero or a negative count adds nothing; 3 gives " (3 Users)".
    if (count <= 0) return QString();
    if (count == 1) return QStringLiteral(" (1 User)");
    return QStringLiteral(" (%1 Users)").arg(count);
}

int32_t PresentUserCount(const TcUserTable& users, const UserListed& listed) {
    int32_t n = 0;
    // Index 0 is never scanned.
    for (int32_t u = 1; u <= users.count(); ++u)
        if (listed(u)) ++n;
    return n;
}

int32_t ChannelUserCount(const TcUserTable& users, const UserListed& listed, int32_t channel) {
    int32_t n = 0;
    for (int32_t u = 1; u <= users.count(); ++u) {
        const TcUser* rec = users.at(u);
        // The channel is compared first, so listed is only asked about users in that channel.
        if (rec->Channel == channel && listed(u)) ++n;
    }
    return n;
}

QString ServerCaption(const QString& address, const TcUserTable& users, const UserListed& listed) {
    return address + CountSuffix(PresentUserCount(users, listed));
}

QString ChannelCaption(const TcChannelTable& channels, const TcUserTable& users, const UserListed& listed,
                       int32_t channel) {
    const TcChannel* rec = channels.at(channel);
    // A channel the table does not hold gives an empty caption, not just a name without a suffix.
    if (!rec) return QString();
    return rec->Name + CountSuffix(ChannelUserCount(users, listed, channel));
}

QString UserCaption(const TcUser& user, bool showPacketLoss, bool showVersion) {
    QString caption = user.Name;
    if (user.Muted) caption += QStringLiteral(" (Muted)");
    // Loss is shown only above 0. With all options on, the caption reads "Ann (Muted) (3 PL) (1.2
    // V)".
    if (showPacketLoss && user.Lost > 0) caption += QStringLiteral(" (%1 PL)").arg(user.Lost);
    if (showVersion) caption += QStringLiteral(" (%1.%2 V)").arg(user.VersionMajor).arg(user.VersionMinor);
    return caption;
}

} // namespace korvel
