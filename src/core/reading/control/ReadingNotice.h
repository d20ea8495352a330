#pragma once

#include <QString>

namespace vellora {

class ReadingDocument;
class Settings;

// The caption of a notice: its text, or "^-^没有可朗读内容！" for an empty one.
QString noticeCaption(const QString &text);
// What a notice says: its text, or for an empty one a hint that fits how the program
// is used (a document open, the read key, the floating read icon).
QString noticeWords(const QString &text, const ReadingDocument &document, const Settings &settings);
// Said when the document's file is not where its path says.
QString fileMissingNotice(const QString &fileName);

} // namespace vellora
