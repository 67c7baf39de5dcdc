#pragma once

class QWidget;
class TesselContext;

// The menu entry "导出成绩…": asks where to save, writes the result history
// and the per-item record as CSV and says which files it wrote.
namespace ExportResults {

void run(TesselContext& context, QWidget* parent);

} // namespace ExportResults
