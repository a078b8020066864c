// Why not ICU's ids: language files name the systems they serve by Windows language identifiers.
// ICU maps locale names to those (uloc_getLCID), but Qt keeps its ICU to itself, so we would link a
// second, version-suffixed library for one call; the table here is short, fixed and ours to test.

#include "platform/Locale.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <string_view>

namespace plk {

namespace {

// The answer when no locale is set: an empty name, "C", "POSIX", or none of the environment
// variables.
constexpr quint16 kUsEnglish = 0x0409;
// The answer for a malformed name or a language not in kLanguages. Neither table yields this
// value, so it cannot be mistaken for a listed language.
constexpr quint16 kUnknownLocale = 0x1000;
constexpr quint16 kSublangDefault = 0x01;

// The sublanguage goes above the low ten bits: 0x01 with primary 0x09 gives 0x0400 | 0x09 =
// 0x0409. The primary must stay below 0x400 or it would run into the sublanguage.
quint16 MakeLangId(quint16 primary, quint16 sublanguage) { return quint16(sublanguage << 10 | primary); }

// A language and its primary identifier. Fallback is the identifier for a territory we do not list,
// when the default sublanguage would name another language: Serbian, Bosnian and Croatian share
// one primary identifier, as do the two written forms of Norwegian.
struct TLanguage {
    // Lower case, as the lookup compares it with a lower-cased name.
    std::string_view Code;
    quint16 Primary;
    // 0 means that the default sublanguage is right. "nn" needs a value: its primary 0x14 would
    // give 0x0414, which is the identifier of "nb_NO".
    quint16 Fallback = 0;
};

// Each code stands here once, so the order does not matter. "iw" is the older code for "he" and
// shares its identifier. "hr" needs no Fallback, because 0x041a is already Croatian.
constexpr TLanguage kLanguages[] = {
    {"af", 0x36}, {"am", 0x5e}, {"ar", 0x01}, {"az", 0x2c}, {"be", 0x23}, {"bg", 0x02},
    {"bn", 0x45}, {"bs", 0x1a, 0x141a}, {"ca", 0x03}, {"cs", 0x05}, {"cy", 0x52}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0a}, {"et", 0x25}, {"eu", 0x2d},
    {"fa", 0x29}, {"fi", 0x0b}, {"fil", 0x64}, {"fo", 0x38}, {"fr", 0x0c}, {"fy", 0x62},
    {"ga", 0x3c, 0x083c}, {"gd", 0x91}, {"gl", 0x56}, {"gu", 0x47}, {"he", 0x0d},
    {"hi", 0x39}, {"hr", 0x1a}, {"hu", 0x0e}, {"hy", 0x2b}, {"id", 0x21}, {"is", 0x0f},
    {"it", 0x10}, {"iw", 0x0d}, {"ja", 0x11}, {"ka", 0x37}, {"kk", 0x3f}, {"km", 0x53},
    {"kn", 0x4b}, {"ko", 0x12}, {"ky", 0x40}, {"lb", 0x6e}, {"lo", 0x54}, {"lt", 0x27},
    {"lv", 0x26}, {"mk", 0x2f}, {"ml", 0x4c}, {"mn", 0x50}, {"mr", 0x4e}, {"ms", 0x3e},
    {"mt", 0x3a}, {"nb", 0x14}, {"ne", 0x61}, {"nl", 0x13}, {"nn", 0x14, 0x0814}, {"no", 0x14},
    {"pa", 0x46}, {"pl", 0x15}, {"ps", 0x63}, {"pt", 0x16}, {"rm", 0x17}, {"ro", 0x18},
    {"ru", 0x19}, {"se", 0x3b}, {"si", 0x5b}, {"sk", 0x1b}, {"sl", 0x24}, {"sq", 0x1c},
    {"sr", 0x1a, 0x0c1a}, {"sv", 0x1d}, {"sw", 0x41}, {"ta", 0x49}, {"te", 0x4a}, {"tg", 0x28},
    {"th", 0x1e}, {"tk", 0x42}, {"tr", 0x1f}, {"tt", 0x44}, {"uk", 0x22}, {"ur", 0x20},
    {"uz", 0x43}, {"vi", 0x2a}, {"zh", 0x04},
};

// Language, territory and modifier as the locale name spells them (after case normalisation).
struct TRegional {
    // Must be spelled exactly as LanguageIdForLocale builds its key: language in lower case, '_',
    // territory in upper case, then '@' and the modifier in lower case. An entry spelled otherwise
    // is never found.
    std::string_view Name;
    quint16 Id;
};

// A territory must be listed when its identifier differs from what the language alone gives:
// "es_ES" is 0x0c0a, while "es" gives 0x040a. "sr@latin" serves names that have a modifier but no
// territory.
constexpr TRegional kRegional[] = {
    {"af_ZA", 0x0436}, {"am_ET", 0x045e},
    {"ar_SA", 0x0401}, {"ar_IQ", 0x0801}, {"ar_EG", 0x0c01}, {"ar_LY", 0x1001}, {"ar_DZ", 0x1401},
    {"ar_MA", 0x1801}, {"ar_TN", 0x1c01}, {"ar_OM", 0x2001}, {"ar_YE", 0x2401}, {"ar_SY", 0x2801},
    {"ar_JO", 0x2c01}, {"ar_LB", 0x3001}, {"ar_KW", 0x3401}, {"ar_AE", 0x3801}, {"ar_BH", 0x3c01},
    {"ar_QA", 0x4001},
    {"az_AZ", 0x042c}, {"be_BY", 0x0423}, {"bg_BG", 0x0402}, {"bn_IN", 0x0445}, {"bn_BD", 0x0845},
    {"bs_BA", 0x141a}, {"ca_ES", 0x0403}, {"cs_CZ", 0x0405}, {"cy_GB", 0x0452}, {"da_DK", 0x0406},
    {"de_DE", 0x0407}, {"de_CH", 0x0807}, {"de_AT", 0x0c07}, {"de_LU", 0x1007}, {"de_LI", 0x1407},
    {"el_GR", 0x0408},
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0c09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409},
    {"en_IE", 0x1809}, {"en_ZA", 0x1c09}, {"en_JM", 0x2009}, {"en_BZ", 0x2809}, {"en_TT", 0x2c09},
    {"en_ZW", 0x3009}, {"en_PH", 0x3409}, {"en_IN", 0x4009}, {"en_MY", 0x4409}, {"en_SG", 0x4809},
    {"es_ES", 0x0c0a}, {"es_MX", 0x080a}, {"es_GT", 0x100a}, {"es_CR", 0x140a}, {"es_PA", 0x180a},
    {"es_DO", 0x1c0a}, {"es_VE", 0x200a}, {"es_CO", 0x240a}, {"es_PE", 0x280a}, {"es_AR", 0x2c0a},
    {"es_EC", 0x300a}, {"es_CL", 0x340a}, {"es_UY", 0x380a}, {"es_PY", 0x3c0a}, {"es_BO", 0x400a},
    {"es_SV", 0x440a}, {"es_HN", 0x480a}, {"es_NI", 0x4c0a}, {"es_PR", 0x500a}, {"es_US", 0x540a},
    {"et_EE", 0x0425}, {"eu_ES", 0x042d}, {"fa_IR", 0x0429}, {"fi_FI", 0x040b}, {"fil_PH", 0x0464},
    {"fo_FO", 0x0438},
    {"fr_FR", 0x040c}, {"fr_BE", 0x080c}, {"fr_CA", 0x0c0c}, {"fr_CH", 0x100c}, {"fr_LU", 0x140c},
    {"fr_MC", 0x180c},
    {"fy_NL", 0x0462}, {"ga_IE", 0x083c}, {"gd_GB", 0x0491}, {"gl_ES", 0x0456}, {"gu_IN", 0x0447},
    {"he_IL", 0x040d}, {"hi_IN", 0x0439}, {"hr_HR", 0x041a}, {"hr_BA", 0x101a}, {"hu_HU", 0x040e},
    {"hy_AM", 0x042b}, {"id_ID", 0x0421}, {"is_IS", 0x040f}, {"it_IT", 0x0410}, {"it_CH", 0x0810},
    {"iw_IL", 0x040d}, {"ja_JP", 0x0411}, {"ka_GE", 0x0437}, {"kk_KZ", 0x043f}, {"km_KH", 0x0453},
    {"kn_IN", 0x044b}, {"ko_KR", 0x0412}, {"ky_KG", 0x0440}, {"lb_LU", 0x046e}, {"lo_LA", 0x0454},
    {"lt_LT", 0x0427}, {"lv_LV", 0x0426}, {"mk_MK", 0x042f}, {"ml_IN", 0x044c}, {"mn_MN", 0x0450},
    {"mr_IN", 0x044e}, {"ms_MY", 0x043e}, {"ms_BN", 0x083e}, {"mt_MT", 0x043a}, {"nb_NO", 0x0414},
    {"ne_NP", 0x0461}, {"nl_NL", 0x0413}, {"nl_BE", 0x0813}, {"nn_NO", 0x0814}, {"no_NO", 0x0414},
    {"pa_IN", 0x0446}, {"pl_PL", 0x0415}, {"ps_AF", 0x0463}, {"pt_BR", 0x0416}, {"pt_PT", 0x0816},
    {"rm_CH", 0x0417}, {"ro_RO", 0x0418}, {"ro_MD", 0x0818}, {"ru_RU", 0x0419}, {"ru_MD", 0x0819},
    {"se_NO", 0x043b}, {"si_LK", 0x045b}, {"sk_SK", 0x041b}, {"sl_SI", 0x0424}, {"sq_AL", 0x041c},
    {"sr@latin", 0x081a},
    {"sr_RS", 0x281a}, {"sr_RS@latin", 0x241a}, {"sr_ME", 0x301a}, {"sr_ME@latin", 0x2c1a},
    {"sr_BA", 0x1c1a}, {"sr_BA@latin", 0x181a},
    {"sv_SE", 0x041d}, {"sv_FI", 0x081d}, {"sw_KE", 0x0441}, {"ta_IN", 0x0449}, {"te_IN", 0x044a},
    {"tg_TJ", 0x0428}, {"th_TH", 0x041e}, {"tk_TM", 0x0442}, {"tr_TR", 0x041f}, {"tt_RU", 0x0444},
    {"uk_UA", 0x0422}, {"ur_PK", 0x0420}, {"uz_UZ", 0x0443}, {"vi_VN", 0x042a},
    {"zh_TW", 0x0404}, {"zh_CN", 0x0804}, {"zh_HK", 0x0c04}, {"zh_SG", 0x1004}, {"zh_MO", 0x1404},
};

// Exact, case-sensitive search; the key must already be normalised.
std::optional<quint16> Regional(const QByteArray &key)
{
    const std::string_view k(key.constData(), size_t(key.size()));
    for (const TRegional &r : kRegional)
        if (r.Name == k)
            return r.Id;
    return std::nullopt;
}

// Digits pass as well, so a numeric territory such as "419" is accepted. The ranges are spelled
// out so that the result does not depend on the C locale. With min 0 an empty string passes.
bool Letters(const QByteArray &s, qsizetype min, qsizetype max)
{
    if (s.size() < min || s.size() > max)
        return false;
    for (const char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

} // namespace

// Cuts the name into language, territory and modifier, normalises their case and tries ever less
// specific keys. "sr_RS.UTF-8@latin" finds "sr_RS@latin" and gives 0x241a; "de_AT@euro" falls back
// to "de_AT" and 0x0c07; "de_XX" falls back to "de" and 0x0407.
quint16 LanguageIdForLocale(const QString &localeName)
{
    // Characters outside Latin-1 do not survive as letters here, so a name containing them fails
    // the Letters check below.
    QByteArray name = localeName.trimmed().toLatin1();
    QByteArray modifier;
    // The modifier comes last in a locale name, after the character set, so it is taken off first;
    // cutting at the dot would throw it away too.
    if (const qsizetype at = name.indexOf('@'); at >= 0) {
        modifier = name.mid(at + 1).toLower();
        name.truncate(at);
    }
    if (const qsizetype dot = name.indexOf('.'); dot >= 0)
        name.truncate(dot);
    // Tested after the cuts, so "C.UTF-8" counts as "C" too. The comparison is case-sensitive.
    if (name.isEmpty() || name == "C" || name == "POSIX")
        return kUsEnglish;

    // Some tools write the territory after a hyphen, as in "de-AT".
    qsizetype sep = -1;
    // Only the first separator splits the name. In "zh-Hant-TW" the territory becomes "HANT-TW",
    // which is too long, and the result is kUnknownLocale.
    for (qsizetype i = 0; i < name.size() && sep < 0; ++i)
        if (name.at(i) == '_' || name.at(i) == '-')
            sep = i;
    const QByteArray language = (sep >= 0 ? name.left(sep) : name).toLower();
    const QByteArray territory = sep >= 0 ? name.mid(sep + 1).toUpper() : QByteArray();
    // A separator with nothing after it, as in "de_", is refused, while a missing modifier is
    // fine.
    if (!Letters(language, 2, 3) || (sep >= 0 && !Letters(territory, 2, 3)) || !Letters(modifier, 0, 16))
        return kUnknownLocale;

    // The most specific name first; a modifier we do not list ("@euro") changes nothing.
    const QByteArray regional = territory.isEmpty() ? language : language + '_' + territory;
    if (!modifier.isEmpty())
        if (const auto id = Regional(regional + '@' + modifier))
            return *id;
    if (!territory.isEmpty())
        if (const auto id = Regional(regional))
            return *id;
    // Reached by a bare language or an unlisted territory.
    for (const TLanguage &l : kLanguages) {
        if (l.Code != std::string_view(language.constData(), size_t(language.size())))
            continue;
        // "sr_XX" gives the Fallback 0x0c1a; "fr_XX" has none and gets 0x01 << 10 | 0x0c = 0x040c.
        return l.Fallback != 0 ? l.Fallback : MakeLangId(l.Primary, kSublangDefault);
    }
    return kUnknownLocale;
}

// Looks at the variables in the order POSIX gives them for messages. The first one that is not
// empty decides, even when its value leads to kUnknownLocale; later ones are then not consulted.
// With LC_ALL empty, LC_MESSAGES unset and LANG "de_AT.UTF-8" the result is 0x0c07.
quint16 SystemLanguageId()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            return LanguageIdForLocale(QString::fromLocal8Bit(value));
    }
    return kUsEnglish;
}

} // namespace plk
