#pragma once

class BusyPointer;
class DocumentListView;

// The document intakes the main window hands work to: the folder intake, the sample
// documents and files dropped on the list. They live with the document list subsystem; the
// executable wires them in.
class Form1Intakes
{
public:
    virtual ~Form1Intakes() = default;
    // Start-up: records the sample documents. The window calls it when the store holds no
    // record of them.
    virtual void RecordSampleList() = 0;
    // "Add All Word File(s) In Folder"; pointer shows the hourglass while the folder is walked.
    virtual void addAllWordFilesInFolder(DocumentListView &list, BusyPointer &pointer) = 0;
    // "Load Sample/Example Files".
    virtual void loadSamples(DocumentListView &list) = 0;
    // Lets files and folders be dropped on the list.
    virtual void acceptDrops(DocumentListView &list) = 0;
};
