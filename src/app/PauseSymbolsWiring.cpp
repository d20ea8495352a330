/*
 * Makes the pause-symbol editor model over the table owned here and adds its editor to the
 * settings page. The model's refusals go to the status line, and its failed saves go to the
 * failure notifier when one is given.
 */
#include "PauseSymbolsWiring.h"

#include "core/common/ProgramVersion.h"
#include "core/reading/segmentation/PauseSymbolEditorModel.h"
#include "core/shell/FailureNotifier.h"
#include "gui/reading/PauseSymbolEditor.h"
#include "gui/shell/MainWindow.h"

#include <QVBoxLayout>

namespace vellora {

// The model is given m_table, which the header declares before m_model, so the table is already
// constructed when the model takes it.
PauseSymbolsWiring::PauseSymbolsWiring(MainWindow &window, Settings &settings, const QString &dataDir,
                                       FailureNotifier *failures)
    : m_model(std::make_unique<PauseSymbolEditorModel>(m_table, dataDir, settings))
{
    m_editor = new PauseSymbolEditor(*m_model);
    window.pageLayout(MainWindow::SettingsPage)->addWidget(m_editor);
    // Said beside the edit rather than in a box: the refused entry is already shown back.
    QObject::connect(m_model.get(), &PauseSymbolEditorModel::inputRefused, &window,
                     [&window](const QString &text) { window.showStatus(QStringLiteral("  ") + text); });
    // With no notifier, saveFailed is left unconnected and a failed save is reported nowhere.
    if (failures)
        QObject::connect(m_model.get(), &PauseSymbolEditorModel::saveFailed, m_model.get(),
                         [failures](const QString &text) {
                             failures->showFailure(programTitle() + QStringLiteral(" 保存失败"), text);
                         });
}

PauseSymbolsWiring::~PauseSymbolsWiring() = default;

void PauseSymbolsWiring::applySettings()
{
    m_model->showOptions();
}

QString PauseSymbolsWiring::loadAndShow()
{
    return m_model->loadAndShow();
}

} // namespace vellora
