#pragma once

#include "form1intakes.h"

class Dialogs;

// The intakes until the folder walk and the sample documents are part of the build: the
// buttons say that the function is not available, nothing is recorded and drops are not
// accepted.
class PendingIntakes : public Form1Intakes
{
public:
    explicit PendingIntakes(Dialogs &dialogs);

    void RecordSampleList() override;
    void addAllWordFilesInFolder(DocumentListView &list) override;
    void loadSamples(DocumentListView &list) override;
    void acceptDrops(DocumentListView &list) override;

private:
    Dialogs &m_dialogs;
};
