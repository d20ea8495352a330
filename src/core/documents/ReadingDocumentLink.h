#pragma once

namespace vellora {

class DocumentController;
class ReadingController;
class ReadingNavigator;

// Joins the reading control and the open document both ways: reading asks the document
// for its name and pages, the document stops, restarts and repositions reading when its
// text changes. The program and the tests join them through this one place.
void linkReadingAndDocuments(ReadingController &reading, ReadingNavigator &navigator, DocumentController &docs);

} // namespace vellora
