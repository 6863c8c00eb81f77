// Having a screen reader speak a message unasked, where the toolkit carries
// such messages itself.
#pragma once

class QObject;
class QString;

namespace Announcement {

// Whether the toolkit hands a message to a screen reader for speaking (Qt 6.8
// and later). Older Qt lets only a focus change through, so the board's
// announcer falls back to stand-ins that take the focus.
bool ByToolkit();

// Has a running screen reader speak `message` at once, on behalf of `source`.
// Does nothing where ByToolkit() is false or no screen reader listens.
void Send(QObject *source, const QString &message);

}  // namespace Announcement
