/*
 * Opens fixture documents through the automation application and checks its Frames collection and
 * document protection. Each slot writes a package with fixture::document, opens it with
 * Documents().Open, queries or changes it and calls Quit. Slots that save then search the written
 * document.xml. In these fixtures, consecutive paragraphs with identical framePr form one frame, a
 * framePr inside a table counts only while that table floats, and one inside a text box does not
 * count.
 */
#include "enginetestutil.h"

#include <QTest>

// Frames and protection: what the editing frame checks before it edits.
class TestFrames : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }

private slots:
    void twoFramesAreDeletedFirstOneFirstKeepingTheirText();
    void frameInAFloatingTableLeavesWhenTheTableStopsFloating();
    void framesInTextBoxesAndFixedTablesAreNotCounted();
    void protection_data();
    void protection();
};

void TestFrames::twoFramesAreDeletedFirstOneFirstKeepingTheirText()
{
    // A1 and A2 use the same framePr text and B uses a different one, so the body holds two
    // frames.
    const std::string frameA
            = R"(<w:framePr w:w="2000" w:hSpace="180" w:wrap="around" w:vAnchor="text" w:hAnchor="page" w:x="1000" w:y="1"/>)";
    const std::string frameB
            = R"(<w:framePr w:w="3000" w:wrap="around" w:vAnchor="text" w:hAnchor="page" w:x="6000" w:y="1"/>)";
    fixture::write(
            fixture::document("<w:p><w:pPr>" + frameA + "</w:pPr><w:r><w:t>A1</w:t></w:r></w:p>"
                              + "<w:p><w:pPr>" + frameA + "</w:pPr><w:r><w:t>A2</w:t></w:r></w:p>"
                              + "<w:p><w:pPr>" + frameB + "</w:pPr><w:r><w:t>B</w:t></w:r></w:p>"
                              + "<w:p><w:r><w:t>Plain</w:t></w:r></w:p><w:sectPr></w:sectPr>"),
            path("in.docx"));
    EngineSession session;
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(path("in.docx"));
    QCOMPARE(document.Frames().Count(), 2); // A1 and A2 share one frame
    // Information(12) reports false for this frame outside any table, unlike the frame inside the
    // floating table below.
    QVERIFY(!document.Frames().Item(1).Range().Information(12));
    // Deleting renumbers the collection, so on the next call Item(1) names the remaining frame.
    document.Frames().Item(1).Delete();
    QCOMPARE(document.Frames().Count(), 1);
    document.Frames().Item(1).Delete();
    QCOMPARE(document.Frames().Count(), 0);
    // Indexing past the end of the collection throws AutomationError.
    QVERIFY_THROWS_EXCEPTION(AutomationError, document.Frames().Item(1));
    document.SaveAs(path("out.docx"));
    app->Quit();
    const std::string body = fixture::read(path("out.docx")).at("word/document.xml");
    // Deleting a frame removes its framePr but keeps its paragraphs in their order.
    QVERIFY(body.find("framePr") == std::string::npos);
    QCOMPARE(joined(paragraphTexts(body)), std::string("A1|A2|B|Plain"));
}

void TestFrames::frameInAFloatingTableLeavesWhenTheTableStopsFloating()
{
    // The table floats through tblpPr, and its only cell holds a framed paragraph.
    fixture::write(
            fixture::document(
                    R"(<w:tbl><w:tblPr><w:tblpPr w:vertAnchor="text" w:tblpY="1"/><w:tblW w:w="0" w:type="auto"/></w:tblPr>)"
                    R"(<w:tr><w:tc><w:p><w:pPr><w:framePr w:w="1000" w:wrap="around"/></w:pPr><w:r><w:t>In table</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
                    R"(<w:p/><w:sectPr></w:sectPr>)"),
            path("in.docx"));
    EngineSession session;
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(path("in.docx"));
    QCOMPARE(document.Frames().Count(), 1);
    WordFrame &frame = document.Frames().Item(1);
    QVERIFY(frame.Range().Information(12));
    // Turning off wrapping on the table's rows removes tblpPr, and the frame in its cell stops
    // counting.
    frame.Range().Tables(1).Rows().setWrapAroundText(false);
    QCOMPARE(document.Frames().Count(), 0);
    document.SaveAs(path("out.docx"));
    app->Quit();
    const std::string body = fixture::read(path("out.docx")).at("word/document.xml");
    QVERIFY(body.find("tblpPr") == std::string::npos);
    // tblW is kept, so only the floating position was removed.
    QVERIFY(body.find("<w:tblW w:w=\"0\" w:type=\"auto\"/>") != std::string::npos);
    // The cell's paragraph and the empty paragraph after the table both remain.
    QCOMPARE(joined(paragraphTexts(body)), std::string("In table|"));
}

void TestFrames::framesInTextBoxesAndFixedTablesAreNotCounted()
{
    // Neither framePr counts: one sits in a table with no tblpPr, the other inside a text box's
    // content.
    fixture::write(
            fixture::document(
                    R"(<w:tbl><w:tr><w:tc><w:p><w:pPr><w:framePr w:w="1000"/></w:pPr></w:p></w:tc></w:tr></w:tbl>)"
                    R"(<w:p><w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml"><v:textbox><w:txbxContent>)"
                    R"(<w:p><w:pPr><w:framePr w:w="1000"/></w:pPr></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>)"
                    R"(<w:sectPr></w:sectPr>)"),
            path("in.docx"));
    EngineSession session;
    auto app = session.automation->createApplication();
    QCOMPARE(app->Documents().Open(path("in.docx")).Frames().Count(), 0);
    app->Quit();
}

void TestFrames::protection_data()
{
    // Each row holds the settings XML, the ProtectionType expected after opening, and whether
    // Unprotect succeeds.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("unprotects");
    // -1 stands for no protection, which is also the value after a successful Unprotect.
    QTest::newRow("none") << "" << -1 << true;
    QTest::newRow("read only without password")
            << R"(<w:documentProtection w:edit="readOnly" w:enforcement="1"/>)" << 3 << true;
    // enforcement accepts true as well as 1.
    QTest::newRow("forms without password")
            << R"(<w:documentProtection w:edit="forms" w:enforcement="true"/>)" << 2 << true;
    // A protection element with enforcement 0 is ignored.
    QTest::newRow("not enforced")
            << R"(<w:documentProtection w:edit="readOnly" w:enforcement="0"/>)" << -1 << true;
    // Rows with a stored hash, in either the older crypt attributes or the newer algorithmName
    // form, cannot be unprotected without a password.
    QTest::newRow("read only with password")
            << R"(<w:documentProtection w:edit="readOnly" w:enforcement="1" w:cryptProviderType="rsaAES" w:cryptAlgorithmClass="hash" w:cryptAlgorithmType="typeAny" w:cryptAlgorithmSid="14" w:cryptSpinCount="100000" w:hash="q1w2e3r4" w:salt="c2FsdA=="/>)"
            << 3 << false;
    QTest::newRow("comments with password (newer attributes)")
            << R"(<w:documentProtection w:edit="comments" w:enforcement="1" w:algorithmName="SHA-512" w:hashValue="aGFzaA==" w:saltValue="c2FsdA==" w:spinCount="100000"/>)"
            << 1 << false;
}

void TestFrames::protection()
{
    QFETCH(QString, settings);
    QFETCH(int, type);
    QFETCH(bool, unprotects);
    fixture::write(fixture::document("<w:p/><w:sectPr></w:sectPr>", settings.toStdString()),
                   path("p.docx"));
    EngineSession session;
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(path("p.docx"));
    QCOMPARE(document.ProtectionType(), type);
    if (unprotects) {
        document.Unprotect();
        QCOMPARE(document.ProtectionType(), -1);
    } else {
        // A failed Unprotect leaves the protection type unchanged.
        QVERIFY_THROWS_EXCEPTION(AutomationError, document.Unprotect());
        QCOMPARE(document.ProtectionType(), type);
    }
    app->Quit();
}

QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
