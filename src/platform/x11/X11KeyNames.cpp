#include "platform/x11/X11KeyNames.h"

#include <QHash>

namespace vellora {

namespace {

QHash<QString, xkb_keysym_t> namedKeys()
{
    QHash<QString, xkb_keysym_t> keys{
        // The arrows and the space bar go by the symbols the settings boxes show, and by
        // their English names as well.
        {QStringLiteral("空格"), XKB_KEY_space},
        {QStringLiteral("Space"), XKB_KEY_space},
        {QStringLiteral("←"), XKB_KEY_Left},
        {QStringLiteral("Left"), XKB_KEY_Left},
        {QStringLiteral("↑"), XKB_KEY_Up},
        {QStringLiteral("Up"), XKB_KEY_Up},
        {QStringLiteral("→"), XKB_KEY_Right},
        {QStringLiteral("Right"), XKB_KEY_Right},
        {QStringLiteral("↓"), XKB_KEY_Down},
        {QStringLiteral("Down"), XKB_KEY_Down},
        {QStringLiteral("PageUp"), XKB_KEY_Page_Up},
        {QStringLiteral("PageDown"), XKB_KEY_Page_Down},
        {QStringLiteral("Home"), XKB_KEY_Home},
        {QStringLiteral("End"), XKB_KEY_End},
        {QStringLiteral("Insert"), XKB_KEY_Insert},
        {QStringLiteral("Delete"), XKB_KEY_Delete},
        // "*" and "+" are the keypad's keys; the "+" of the main block shares its key
        // with "=", which has its own name.
        {QStringLiteral("*"), XKB_KEY_KP_Multiply},
        {QStringLiteral("+"), XKB_KEY_KP_Add},
        {QStringLiteral(";"), XKB_KEY_semicolon},
        {QStringLiteral("="), XKB_KEY_equal},
        {QStringLiteral(","), XKB_KEY_comma},
        {QStringLiteral("-"), XKB_KEY_minus},
        {QStringLiteral("."), XKB_KEY_period},
        {QStringLiteral("/"), XKB_KEY_slash},
        {QStringLiteral("`"), XKB_KEY_grave},
        {QStringLiteral("["), XKB_KEY_bracketleft},
        {QStringLiteral("\\"), XKB_KEY_backslash},
        {QStringLiteral("]"), XKB_KEY_bracketright},
        {QStringLiteral("'"), XKB_KEY_apostrophe},
    };
    for (int i = 0; i < 26; ++i)
        keys.insert(QString(QChar(u'A' + i)), XKB_KEY_a + xkb_keysym_t(i));
    for (int i = 0; i < 10; ++i)
        keys.insert(QString(QChar(u'0' + i)), XKB_KEY_0 + xkb_keysym_t(i));
    for (int i = 0; i < 16; ++i)
        keys.insert(QStringLiteral("F%1").arg(i + 1), XKB_KEY_F1 + xkb_keysym_t(i));
    return keys;
}

} // namespace

xkb_keysym_t keysymForKeyName(const QString &name)
{
    static const QHash<QString, xkb_keysym_t> keys = namedKeys();
    return keys.value(name, XKB_KEY_NoSymbol);
}

} // namespace vellora
