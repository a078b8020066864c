#pragma once
// The user's language as a Windows language identifier (primary language in the low ten bits,
// sublanguage above), which is how language files say which systems they serve.

#include <QString>
#include <QtGlobal>

namespace plk {

// The language the C library would show messages in: LC_ALL, else LC_MESSAGES, else LANG (the
// first that is set and not empty). It is taken from the environment rather than from the locale
// the C library managed to load, so that a language whose locale data is not installed still
// counts. Nothing set means the C locale.
quint16 SystemLanguageId();

// A POSIX locale name ("de_AT.UTF-8", "sr_RS@latin", "C") as a language identifier. A territory
// we do not know gives the language with its default sublanguage; "C", "POSIX" and an empty name
// give US English, 0x0409; a language we do not know gives 0x1000, which the platform reports for
// a locale that has no identifier of its own.
quint16 LanguageIdForLocale(const QString &localeName);

} // namespace plk
