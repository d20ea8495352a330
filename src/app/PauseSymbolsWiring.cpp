#include "PauseSymbolsWiring.h"

#include "core/reading/segmentation/PauseSymbolEditorModel.h"
#include "gui/reading/PauseSymbolEditor.h"
#include "gui/shell/MainWindow.h"

#include <QVBoxLayout>

namespace vellora {

PauseSymbolsWiring::PauseSymbolsWiring(MainWindow &window, Settings &settings, const QString &dataDir)
    : m_model(std::make_unique<PauseSymbolEditorModel>(m_table, dataDir, settings))
{
    m_editor = new PauseSymbolEditor(*m_model);
    window.pageLayout(MainWindow::SettingsPage)->addWidget(m_editor);
}

PauseSymbolsWiring::~PauseSymbolsWiring() = default;

void PauseSymbolsWiring::applySettings()
{
    m_model->showOptions();
}

void PauseSymbolsWiring::loadAndShow()
{
    m_model->loadAndShow();
}

} // namespace vellora
