/*
 * Holds the fixed list of named subtitle colour schemes and finds one by its name, falling back to
 * the scheme named 绿色 when the name is unknown.
 */
#include "core/subtitle/SubtitleColours.h"

namespace vellora {

const QList<SubtitleColourScheme> &subtitleColourSchemes()
{
    // The list is a function-local static, built once on first use, so the pointers and references
    // handed out stay valid for the rest of the program.
    static const QList<SubtitleColourScheme> schemes = {
        {QStringLiteral("黄色"), 0xFEF900, 0xFEC300, 0xFFFF00, 0xD84B2B},
        {QStringLiteral("红色"), 0xF61F00, 0xFF0000, 0xFFFF00, 0xFEA40F},
        {QStringLiteral("蓝色"), 0x004293, 0x02BDF1, 0x93F4FC, 0xF9FDFD},
        {QStringLiteral("绿色"), 0xE3FE00, 0x33B100, 0xFE8314, 0xFFFF00},
        {QStringLiteral("紫色"), 0xD162E0, 0x641897, 0xFEDC86, 0xFE708D},
        {QStringLiteral("黑色"), 0xD6D6D6, 0x343434, 0xA5FEFE, 0x13FEFE},
        {QStringLiteral("白色"), 0xFEFEFE, 0xF5F5EF, 0xFEFE00, 0xFFFF00},
    };
    return schemes;
}

const SubtitleColourScheme *findSubtitleColourScheme(const QString &name)
{
    for (const SubtitleColourScheme &scheme : subtitleColourSchemes()) {
        // Names are compared exactly, and the first match is returned.
        if (scheme.name == name)
            return &scheme;
    }
    return nullptr;
}

const SubtitleColourScheme &subtitleColourSchemeOrDefault(const QString &name)
{
    if (const SubtitleColourScheme *scheme = findSubtitleColourScheme(name))
        return *scheme;
    // The result is dereferenced without a check, so this relies on 绿色 staying in the list above.
    return *findSubtitleColourScheme(QStringLiteral("绿色"));
}

} // namespace vellora
