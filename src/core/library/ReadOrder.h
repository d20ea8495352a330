#pragma once

#include <QString>

namespace vellora {

// What follows a finished document, stored in "顺序朗读为".
enum class ReadOrder { Manual, Sequential, RepeatDocument, RepeatList };

inline constexpr ReadOrder AllReadOrders[] = {ReadOrder::Manual, ReadOrder::Sequential, ReadOrder::RepeatDocument,
                                              ReadOrder::RepeatList};

// The menu item's text.
QString readOrderText(ReadOrder order);
// The value stored in the settings (the two loop orders store a shorter text).
QString readOrderStoredValue(ReadOrder order);
// An empty, missing or unknown value is "手动调节".
ReadOrder readOrderFromStoredValue(const QString &value);

} // namespace vellora
