// Plain routines the game's window and its About dialog share: a message box,
// the program's version text, the current year, opening a web address, and
// the About dialog itself. None of them keeps state between calls.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QtGlobal>
#include <memory>

class QDialog;
class QLabel;

namespace AboutInfo {

// Shows `text` unchanged in a modal box with one OK button and no icon,
// captioned with the application's title; returns once it is closed.
void ShowInfo(const QString &text);

// The running executable's file version as "major.minor.release.build", or
// the empty text when its version record is missing or unreadable.
QString GetProgramVersion();

// Today's year in local time. No lower bound is applied here.
quint16 CurrentYear();
// The year of `instant` as a calendar in `zone` shows it; CurrentYear() is
// this for now and the system's zone.
quint16 CurrentYearAt(const QDateTime &instant, const QTimeZone &zone);

// Opens `address` with the system's default handler without waiting for it.
// True when a handler was started; an empty or malformed address opens
// nothing and gives false.
bool OpenLink(const QString &address);

// Fixed texts of the About dialog. The maker is a placeholder.
inline constexpr char kAuthorText[] = "Jan Vzorový, Vzorová dílna s.r.o.";
// A number from a range kept free for fiction, so it reaches nobody.
inline constexpr char kTelephoneText[] = "+44 20 7946 0123 (po–pá 9:00–16:00)";
inline constexpr char kCopyrightHolder[] = "Vzorová dílna s.r.o.";
inline constexpr int kCopyrightFirstYear = 2024;
inline constexpr char kHomePage[] = "https://kostickovna.example/";

// "© 2024–<year> <holder>", or "© 2024 <holder>" while the shown year is
// the first one. `shownYear` is already raised to the first year.
QString CopyrightText(int shownYear);

// Builds the About dialog for one showing without showing it, for
// `currentYear` (raised to 2024 when lower). Used by ShowAbout and by tests
// that inspect the dialog without a modal loop.
std::unique_ptr<QDialog> BuildAboutDialog(const QString &title, const QString &version,
                                          const QString &licence, int currentYear);

// Builds the About dialog, shows it modally and destroys it when it closes.
void ShowAbout(const QString &title, const QString &version, const QString &licence);

// Handlers of the link label; each works on the label that sent the event.
void La_URLClick(QLabel *sender);
void La_URLMouseEnter(QLabel *sender);
void La_URLMouseLeave(QLabel *sender);

}  // namespace AboutInfo
