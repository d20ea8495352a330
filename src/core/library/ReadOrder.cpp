/*
 * Maps each read order to its menu text and to the value kept in the settings. It reads a stored
 * value back by trying every order in AllReadOrders until one's stored value matches.
 */
#include "core/library/ReadOrder.h"

namespace vellora {

QString readOrderText(ReadOrder order)
{
    switch (order) {
    case ReadOrder::Manual: return QStringLiteral("手动调节");
    case ReadOrder::Sequential: return QStringLiteral("按顺序朗读");
    case ReadOrder::RepeatDocument: return QStringLiteral("单篇循环朗读");
    case ReadOrder::RepeatList: return QStringLiteral("列表循环朗读");
    }
    return {};
}

QString readOrderStoredValue(ReadOrder order)
{
    switch (order) {
    case ReadOrder::Manual: return QStringLiteral("手动调节");
    case ReadOrder::Sequential: return QStringLiteral("按顺序朗读");
    case ReadOrder::RepeatDocument: return QStringLiteral("单篇循环");
    case ReadOrder::RepeatList: return QStringLiteral("列表循环");
    }
    return {};
}

// The match is against the stored form, so a loop order's longer menu text ("单篇循环朗读") does not
// match and reads back as Manual.
ReadOrder readOrderFromStoredValue(const QString &value)
{
    for (ReadOrder order : AllReadOrders) {
        if (readOrderStoredValue(order) == value)
            return order;
    }
    return ReadOrder::Manual;
}

} // namespace vellora
