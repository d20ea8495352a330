/*
 * Builds the status line from SelectionFacts: the selected count, start over maximum with a
 * floored percent, the 1-based line, the file name and an optional category. While a repeat runs,
 * the number of the pass being read comes first.
 */
#include "core/reading/position/SelectionStatus.h"

#include <cmath>

namespace vellora {

QString selectionStatusText(const SelectionFacts &facts)
{
    // A maximum of 0 or less becomes 1 so the division stays defined. Example: start 37 of 200
    // gives 18.5, which floors to 18%.
    const int maximum = facts.maximum > 0 ? facts.maximum : 1;
    const int percent = int(std::floor(double(facts.start) / maximum * 100.0));
    QString text = QStringLiteral("选中文本：") + QString::number(facts.selected) + QStringLiteral("  文本位置：") +
                   QString::number(facts.start) + QStringLiteral(" / ") + QString::number(maximum) +
                   QStringLiteral(" = ") + QString::number(percent) + QStringLiteral("%   第") +
                   QString::number(facts.line + 1) + QStringLiteral("行  当前文件名：") + facts.fileName +
                   QStringLiteral("  ") +
                   (facts.category.isEmpty() ? QString() : QStringLiteral("所属分类：") + facts.category);
    // While a repeat is running, the pass being read comes first.
    if (facts.reading && facts.repeatCount > 1 && facts.passCount < facts.repeatCount)
        text = QStringLiteral("正在朗读第：") + QString::number(facts.passCount + 1) + QStringLiteral(" 遍  ") + text;
    return QStringLiteral("  ") + text;
}

} // namespace vellora
