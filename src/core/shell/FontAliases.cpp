/*
 * Maps Windows CJK font names to Linux families that look alike, and picks one that is installed.
 * Each table entry points to one of three ordered family lists. The lookup compares names after
 * folding case and dropping blanks. installedFontFamily tries the stored name first, then each
 * alias in list order, and otherwise returns the name unchanged.
 */
#include "core/shell/FontAliases.h"

#include <QList>

namespace vellora {

namespace {

// Serif faces first for the Song/Ming styles, sans faces first for Hei, brush faces
// for Kai; each list ends with the other kind so some Chinese font is always found.
const QStringList &songFamilies()
{
    // Function-local statics are built once, on first call, and returned by reference, so the
    // table's function pointers always yield the same lists.
    static const QStringList families{
        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
        QStringLiteral("AR PL UMing CN"),    QStringLiteral("AR PL SungtiL GB"),
        QStringLiteral("Noto Sans CJK SC"),  QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Droid Sans Fallback"),
    };
    return families;
}

const QStringList &heiFamilies()
{
    static const QStringList families{
        QStringLiteral("Noto Sans CJK SC"),  QStringLiteral("Source Han Sans SC"),
        QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("WenQuanYi Micro Hei"),
        QStringLiteral("Droid Sans Fallback"), QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("AR PL UMing CN"),
    };
    return families;
}

const QStringList &kaiFamilies()
{
    static const QStringList families{
        QStringLiteral("AR PL UKai CN"),    QStringLiteral("AR PL KaitiM GB"),
        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
    };
    return families;
}

QString normalized(const QString &name)
{
    // For example, "Microsoft YaHei UI" and "microsoft yahei ui" both become "microsoftyaheiui".
    // Only spaces are removed, so an underscore in "仿宋_GB2312" must still match exactly.
    QString key = name.toCaseFolded();
    key.remove(u' ');
    return key;
}

struct Alias {
    QString name;
    // Holds a function rather than a list, so the table copies no lists and each list is built
    // only when first asked for.
    const QStringList &(*families)();
};

const QList<Alias> &aliasTable()
{
    // The table is scanned in order and the first entry whose normalized name matches wins; a
    // later entry that normalizes to the same key would never be found.
    static const QList<Alias> table{
        {QStringLiteral("宋体"), songFamilies},       {QStringLiteral("新宋体"), songFamilies},
        {QStringLiteral("SimSun"), songFamilies},     {QStringLiteral("NSimSun"), songFamilies},
        {QStringLiteral("仿宋"), songFamilies},       {QStringLiteral("仿宋_GB2312"), songFamilies},
        {QStringLiteral("FangSong"), songFamilies},   {QStringLiteral("FangSong_GB2312"), songFamilies},
        {QStringLiteral("华文宋体"), songFamilies},   {QStringLiteral("STSong"), songFamilies},
        {QStringLiteral("黑体"), heiFamilies},        {QStringLiteral("SimHei"), heiFamilies},
        {QStringLiteral("微软雅黑"), heiFamilies},    {QStringLiteral("Microsoft YaHei"), heiFamilies},
        {QStringLiteral("Microsoft YaHei UI"), heiFamilies},
        {QStringLiteral("等线"), heiFamilies},        {QStringLiteral("DengXian"), heiFamilies},
        {QStringLiteral("幼圆"), heiFamilies},        {QStringLiteral("YouYuan"), heiFamilies},
        {QStringLiteral("华文黑体"), heiFamilies},    {QStringLiteral("STHeiti"), heiFamilies},
        {QStringLiteral("楷体"), kaiFamilies},        {QStringLiteral("楷体_GB2312"), kaiFamilies},
        {QStringLiteral("KaiTi"), kaiFamilies},       {QStringLiteral("KaiTi_GB2312"), kaiFamilies},
        {QStringLiteral("华文楷体"), kaiFamilies},    {QStringLiteral("STKaiti"), kaiFamilies},
    };
    return table;
}

bool containsFamily(const QStringList &families, const QString &family)
{
    // Installed families are compared ignoring case but with blanks kept, unlike the alias-name
    // lookup.
    return families.contains(family, Qt::CaseInsensitive);
}

} // namespace

QStringList fontFamilyAliases(const QString &fontName)
{
    const QString key = normalized(fontName);
    // Each alias name is normalized anew on every call, so entries can be written in any case or
    // spacing.
    for (const Alias &alias : aliasTable())
        if (normalized(alias.name) == key)
            return alias.families();
    return {};
}

QString installedFontFamily(const QString &fontName, const QStringList &installedFamilies)
{
    // An installed stored name beats its aliases; for example, an installed "SimSun" is kept even
    // though "Noto Serif CJK SC" is listed first.
    if (containsFamily(installedFamilies, fontName))
        return fontName;
    for (const QString &alias : fontFamilyAliases(fontName))
        if (containsFamily(installedFamilies, alias))
            return alias;
    // A name with aliases but none of them installed also comes back unchanged.
    return fontName;
}

} // namespace vellora
