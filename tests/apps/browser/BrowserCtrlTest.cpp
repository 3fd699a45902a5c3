// The browser's grid class in its frame: Delete asks and deletes the current record, New adds
// the record typed into the form, Open writes back what was changed in it, Print writes the rows
// on screen.
#include "apps/browser/BrowserCtrl.h"
#include "apps/browser/DatabaseName.h"
#include "apps/browser/BrowserResources.h"
#include "apps/browser/Query.h"

#include "tools/sampledb/SampleDatabase.h"

#include <afxdao.h>
#include <afxwin.h>

#include "companions/settings/AppRegistry.h"
#include "platform/win/ModalDriver.h"
#include "platform/win/Robot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

long long Scalar(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

bool Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const bool bOk = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return bOk;
}

// Every column of one order as stored: its type and its text.
std::vector<std::string> StoredRow(const std::string& path, int nOrderID) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::string> row;
    const std::string sql = "SELECT * FROM Orders WHERE OrderID = " + std::to_string(nOrderID);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const int nType = sqlite3_column_type(stmt, i);
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(stmt, i));
            row.push_back(std::to_string(nType) + ":" +
                          std::string(text ? text : "", sqlite3_column_bytes(stmt, i)));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
}

class BrowserCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        KelResetWindowSystem();
        KelClearMessageBoxes();
        m_strSavedPath = AppRegistryPath;
        AppRegistryPath = "Software\\KelRSListTest\\BrowserCtrl\\";
        const fs::path dir = fs::path(KEL_TEST_DATA_DIR) / "browser";
        fs::create_directories(dir);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_strDb = (dir / (std::string(info->name()) + ".db")).string();
        fs::copy_file(kelsampledb::Cached(dir.string(), 60), m_strDb,
                      fs::copy_options::overwrite_existing);
        m_app = std::make_unique<CWinApp>("BrowserCtrlTest");
        RegisterBrowserResources(AfxGetInstanceHandle());
        m_app->AddDocTemplate(new CSingleDocTemplate(IDR_BROWSER, RUNTIME_CLASS(CRecordsetDoc),
                                                     RUNTIME_CLASS(CFrameWnd),
                                                     RUNTIME_CLASS(CRecordsetView)));
        OpenFrame("Orders");
    }
    // The browser's frame over a table of the test's database, as the program makes it.
    void OpenFrame(LPCTSTR lpszTable, LPCTSTR lpszSQL = nullptr, LPCTSTR lpszWhere = "") {
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->GetSafeHwnd()))
            m_pFrame->SendMessage(WM_CLOSE);
        KelRunUntilIdle();
        CBrowserCtrl::s_strTable = lpszTable;
        auto* pLoad = new CRecordsetLoad;
        pLoad->m_strDatabase = m_strDb.c_str();
        pLoad->m_strSQL = lpszSQL ? CString(lpszSQL) : CString("SELECT * FROM [") + lpszTable + "]";
        pLoad->m_strFilter = lpszWhere;
        pLoad->m_nToolBarID = IDR_BROWSER_TOOLS;
        pLoad->m_pCtrlClass = RUNTIME_CLASS(CBrowserCtrl);
        CDocument* pDoc = m_app->OpenDocumentFile(reinterpret_cast<LPCTSTR>(pLoad));
        ASSERT_NE(nullptr, pDoc);
        POSITION pos = pDoc->GetFirstViewPosition();
        CView* pView = pDoc->GetNextView(pos);
        m_pView = DYNAMIC_DOWNCAST(CRecordsetView, pView);
        ASSERT_NE(nullptr, m_pView);
        m_pFrame = m_pView->GetParentFrame();
        m_pFrame->MoveWindow(0, 0, 800, 400);
        KelRunUntilIdle();
        m_pGrid = m_pView->GetRecordsetCtrl();
        ASSERT_NE(nullptr, m_pGrid);
    }
    void TearDown() override {
        KelClearModalDriver();
        KelSetMessageBoxAnswer(0);
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->GetSafeHwnd()))
            m_pFrame->SendMessage(WM_CLOSE);
        KelResetWindowSystem();
        m_app.reset();
        AppRegistryPath = m_strSavedPath;
    }
    CString FirstKey() const { return m_pGrid->m_arrayTable[0][m_pGrid->m_nKeyColumn]; }

    std::string m_strDb;
    std::unique_ptr<CWinApp> m_app;
    CRecordsetView* m_pView = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    CRecordsetCtrl* m_pGrid = nullptr;
    CString m_strSavedPath;
};

TEST_F(BrowserCtrlTest, DeleteAsksAndDeletesTheCurrentRecord) {
    ASSERT_EQ(CString("1"), FirstKey());
    KelSetMessageBoxAnswer(IDNO);
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_DELETE, 0);
    EXPECT_EQ(60, Scalar(m_strDb, "SELECT COUNT(*) FROM Orders"));
    KelSetMessageBoxAnswer(IDYES);
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_DELETE, 0);
    ASSERT_EQ(2u, KelGetMessageBoxes().size());
    EXPECT_EQ(CString("Delete the current record?"), KelGetMessageBoxes()[1].strText);
    EXPECT_EQ(59, Scalar(m_strDb, "SELECT COUNT(*) FROM Orders"));
    EXPECT_EQ(0, Scalar(m_strDb, "SELECT COUNT(*) FROM Orders WHERE OrderID = 1"));
    EXPECT_EQ(CString("2"), FirstKey()); // reloaded
}

TEST_F(BrowserCtrlTest, NewAddsTheRecordOfTheForm) {
    KelQueueModalAction([](CWnd* pForm) {
        // The fields in display order: OrderID (the key, read only), Customer, City, ...
        pForm->SetDlgItemText(1001, "Zed Zulu");
        pForm->SetDlgItemText(1002, "Kiel");
        pForm->SendMessage(WM_COMMAND, IDOK, 0);
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_NEW, 0);
    EXPECT_EQ(1, KelGetModalLoopCount());
    EXPECT_EQ(61, Scalar(m_strDb, "SELECT COUNT(*) FROM Orders"));
    EXPECT_EQ(1, Scalar(m_strDb, "SELECT COUNT(*) FROM Orders WHERE Customer = 'Zed Zulu' AND "
                                 "City = 'Kiel' AND Shipped = 0"));
    EXPECT_TRUE(KelGetMessageBoxes().empty()) << KelGetMessageBoxes()[0].strText;
    // Cancel adds nothing.
    KelQueueModalAction([](CWnd* pForm) { pForm->SendMessage(WM_COMMAND, IDCANCEL, 0); });
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_NEW, 0);
    EXPECT_EQ(61, Scalar(m_strDb, "SELECT COUNT(*) FROM Orders"));
}

// Open shows the current record in the form; OK writes what was changed into that record and
// nothing else: fields the form shows rounded or shortened keep their stored values.
TEST_F(BrowserCtrlTest, OpenWritesTheChangedFieldsOfTheCurrentRecord) {
    m_pGrid->m_nCursor = 2; // order 3
    const std::vector<std::string> before = StoredRow(m_strDb, 3);
    const std::vector<std::string> neighbour = StoredRow(m_strDb, 4);
    ASSERT_FALSE(before.empty());
    CString strShown;
    KelQueueModalAction([&](CWnd* pForm) {
        pForm->GetDlgItemText(1001, strShown); // Customer
        pForm->SetDlgItemText(1002, "Kiel");   // City
        pForm->SendMessage(WM_COMMAND, IDOK, 0);
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_OPEN, 0);
    EXPECT_EQ(strShown, m_pGrid->m_arrayTable[2][1]);
    EXPECT_TRUE(KelGetMessageBoxes().empty()) << KelGetMessageBoxes()[0].strText;
    std::vector<std::string> want = before;
    want[2] = "3:Kiel";
    EXPECT_EQ(want, StoredRow(m_strDb, 3));
    EXPECT_EQ(neighbour, StoredRow(m_strDb, 4));
    EXPECT_EQ(CString("Kiel"), m_pGrid->m_arrayTable[2][2]); // shown at once

    // Emptied, a field becomes Null; Cancel writes nothing.
    KelQueueModalAction([](CWnd* pForm) {
        pForm->SetDlgItemText(1002, "");
        pForm->SendMessage(WM_COMMAND, IDOK, 0);
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_OPEN, 0);
    want[2] = "5:";
    EXPECT_EQ(want, StoredRow(m_strDb, 3));
    KelQueueModalAction([](CWnd* pForm) {
        pForm->SetDlgItemText(1001, "Nobody");
        pForm->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_OPEN, 0);
    EXPECT_EQ(want, StoredRow(m_strDb, 3));
}

// A value the database refuses is reported and the record stays as it was, whole.
TEST_F(BrowserCtrlTest, OpenWithARefusedValueChangesNothing) {
    const std::vector<std::string> before = StoredRow(m_strDb, 1);
    KelQueueModalAction([](CWnd* pForm) {
        pForm->SetDlgItemText(1001, "Changed Too");
        pForm->SetDlgItemText(1006, "lots"); // Quantity
        pForm->SendMessage(WM_COMMAND, IDOK, 0);
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_OPEN, 0);
    ASSERT_EQ(1u, KelGetMessageBoxes().size());
    EXPECT_EQ(before, StoredRow(m_strDb, 1));
    EXPECT_EQ(dbEditNone, m_pGrid->m_pDoc->m_pRecordset->GetEditMode());
    // The next edit goes through.
    KelQueueModalAction([](CWnd* pForm) {
        pForm->SetDlgItemText(1006, "12");
        pForm->SendMessage(WM_COMMAND, IDOK, 0);
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_OPEN, 0);
    EXPECT_EQ(1,
              Scalar(m_strDb, "SELECT COUNT(*) FROM Orders WHERE OrderID = 1 AND Quantity = 12"));
}

// A table whose key the engine does not fill: the New form takes the key, its label is the
// plain field name, it opens centred on the frame, and a record is never added without a key.
TEST_F(BrowserCtrlTest, NewTakesAKeyTheEngineDoesNotGive) {
    ASSERT_TRUE(Exec(m_strDb, "CREATE TABLE Codes (Code TEXT PRIMARY KEY, Name TEXT); "
                              "INSERT INTO Codes VALUES ('DE', 'Germany')"));
    OpenFrame("Codes");
    CString strLabel;
    bool bReadOnly = true;
    CRect rcForm, rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    KelQueueModalAction([&](CWnd* pForm) {
        CWnd* pLabel = pForm->GetWindow(GW_CHILD);
        ASSERT_NE(nullptr, pLabel);
        pLabel->GetWindowText(strLabel);
        bReadOnly = (pForm->GetDlgItem(1000)->GetStyle() & ES_READONLY) != 0;
        pForm->GetWindowRect(&rcForm);
        pForm->SetDlgItemText(1001, "Nowhere"); // the key left empty
        pForm->SendMessage(WM_COMMAND, IDOK, 0);
    });
    KelSetMessageBoxAnswer(IDOK); // asked for the key: back to the form
    KelQueueModalAction([](CWnd* pForm) {
        pForm->SetDlgItemText(1000, "  ");
        pForm->SendMessage(WM_COMMAND, IDOK, 0);
    });
    KelQueueModalAction([](CWnd* pForm) {
        pForm->SetDlgItemText(1000, "FR");
        pForm->SetDlgItemText(1001, "France");
        pForm->SendMessage(WM_COMMAND, IDOK, 0);
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_NEW, 0);
    EXPECT_EQ(CString("Code"), strLabel);
    EXPECT_FALSE(bReadOnly);
    EXPECT_LE(std::abs(rcForm.CenterPoint().x - rcFrame.CenterPoint().x), 1);
    EXPECT_LE(std::abs(rcForm.CenterPoint().y - rcFrame.CenterPoint().y), 1);
    ASSERT_EQ(2u, KelGetMessageBoxes().size());
    EXPECT_EQ(CString("The key Code needs a value."), KelGetMessageBoxes()[0].strText);
    EXPECT_EQ(0, Scalar(m_strDb, "SELECT COUNT(*) FROM Codes WHERE Code IS NULL OR Code = ''"));
    EXPECT_EQ(1, Scalar(m_strDb, "SELECT COUNT(*) FROM Codes WHERE Code = 'FR' AND "
                                 "Name = 'France'"));

    // Cancelled at the question, nothing is added.
    KelClearMessageBoxes();
    KelSetMessageBoxAnswer(IDCANCEL);
    KelQueueModalAction([](CWnd* pForm) { pForm->SendMessage(WM_COMMAND, IDOK, 0); });
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_NEW, 0);
    EXPECT_EQ(2, Scalar(m_strDb, "SELECT COUNT(*) FROM Codes"));

    // A key of two fields needs both.
    ASSERT_TRUE(Exec(m_strDb, "CREATE TABLE Pairs (A TEXT, B TEXT, V TEXT, PRIMARY KEY (A, B))"));
    OpenFrame("Pairs");
    KelClearMessageBoxes();
    KelSetMessageBoxAnswer(IDOK);
    KelQueueModalAction([](CWnd* pForm) {
        pForm->SetDlgItemText(1000, "x");
        pForm->SendMessage(WM_COMMAND, IDOK, 0);
    });
    KelQueueModalAction([](CWnd* pForm) {
        pForm->SetDlgItemText(1001, "y");
        pForm->SendMessage(WM_COMMAND, IDOK, 0);
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_NEW, 0);
    ASSERT_EQ(1u, KelGetMessageBoxes().size());
    EXPECT_EQ(CString("The key B needs a value."), KelGetMessageBoxes()[0].strText);
    EXPECT_EQ(1, Scalar(m_strDb, "SELECT COUNT(*) FROM Pairs WHERE A = 'x' AND B = 'y'"));
    EXPECT_EQ(1, Scalar(m_strDb, "SELECT COUNT(*) FROM Pairs"));
}

// In the frame there is no Choose: activating a row (Enter, a double click) opens its form.
TEST_F(BrowserCtrlTest, ActivationOpensTheRecordForm) {
    CToolBar& bar = m_pView->m_wndToolBar;
    ASSERT_NE(nullptr, bar.GetSafeHwnd());
    EXPECT_LT(bar.CommandToIndex(ID_RECORD_CHOOSE), 0);
    EXPECT_GE(bar.CommandToIndex(ID_RECORD_OPEN), 0);
    m_pGrid->m_nCursor = 1;
    CString strCustomer;
    KelQueueModalAction([&](CWnd* pForm) {
        pForm->GetDlgItemText(1001, strCustomer);
        pForm->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    Robot robot;
    m_pGrid->SetFocus();
    robot.Key(VK_RETURN);
    EXPECT_EQ(1, KelGetModalLoopCount());
    EXPECT_EQ(m_pGrid->m_arrayTable[1][1], strCustomer);
    KelQueueModalAction([](CWnd* pForm) { pForm->SendMessage(WM_COMMAND, IDCANCEL, 0); });
    const int y = m_pGrid->m_wndHeader.GetHeight() + 3 * (m_pGrid->m_nCharHeight + 2) + 3;
    robot.DoubleClick(m_pGrid, CPoint(60, y));
    EXPECT_EQ(2, KelGetModalLoopCount());

    // The grid's own dialogs open centred on the main window too.
    m_app->m_pMainWnd = m_pFrame;
    m_pFrame->MoveWindow(200, 100, 800, 400);
    CRect rcFrame, rcDialog;
    m_pFrame->GetWindowRect(&rcFrame);
    KelQueueModalAction([&](CWnd* pDlg) {
        pDlg->GetWindowRect(&rcDialog);
        pDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    m_pGrid->SendMessage(WM_COMMAND, IDC_RSC_COLUMNS, 0);
    m_app->m_pMainWnd = nullptr;
    EXPECT_LE(std::abs(rcDialog.CenterPoint().x - rcFrame.CenterPoint().x), 1);
    EXPECT_LE(std::abs(rcDialog.CenterPoint().y - rcFrame.CenterPoint().y), 1);
}

// Print: every row of the view with its filter and order (not only those on screen) into a
// PDF, given to lp when a printer is set up; without one its path is printed.
TEST_F(BrowserCtrlTest, PrintMakesAPdfOfTheView) {
    const fs::path dir = fs::path(m_strDb).parent_path() / "print";
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    CBrowserCtrl::s_strPrintFolder = (dir / "out").string().c_str();
    auto* pDoc = m_pGrid->m_pDoc;
    pDoc->SetFilter(0, "Quantity > 250");
    pDoc->SetOrder("2 DESC");
    m_pGrid->SendMessage(WM_RSC_RELOAD, 0, 0);
    auto* pBrowser = DYNAMIC_DOWNCAST(CBrowserCtrl, m_pGrid);
    ASSERT_NE(nullptr, pBrowser);
    CStringArray captions;
    std::vector<CStringArray> rows;
    BOOL bMore = TRUE;
    CString strError;
    ASSERT_TRUE(pBrowser->ReadViewRows(1000, captions, rows, bMore, strError)) << strError;
    EXPECT_FALSE(bMore);
    ASSERT_EQ(Scalar(m_strDb, "SELECT COUNT(*) FROM Orders WHERE Quantity > 250"),
              static_cast<long long>(rows.size()));
    EXPECT_EQ(CString("OrderID"), captions[0]);
    for (size_t r = 1; r < rows.size(); ++r)
        EXPECT_GE(rows[r - 1][1].CompareNoCase(rows[r][1]), 0) << r;
    ASSERT_TRUE(pBrowser->ReadViewRows(3, captions, rows, bMore, strError));
    EXPECT_EQ(3u, rows.size());
    EXPECT_TRUE(bMore);

    // No printer: the PDF's path.
    const std::string savedPath = std::getenv("PATH");
    setenv("PATH", (dir / "bin").string().c_str(), 1);
    ::testing::internal::CaptureStdout();
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_PRINT, 0);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::vector<fs::path> pdfs;
    for (const auto& entry : fs::directory_iterator(dir / "out"))
        pdfs.push_back(entry.path());
    ASSERT_EQ(1u, pdfs.size());
    EXPECT_EQ(pdfs[0].string() + "\n", out);
    std::ifstream in(pdfs[0], std::ios::binary);
    std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(0u, pdf.rfind("%PDF-", 0));
    EXPECT_NE(std::string::npos, pdf.find("/Count 1")); // the rows of the view fit one page

    // A printer: lp gets the file.
    std::ofstream(dir / "bin" / "lpstat") << "#!/bin/sh\necho 'system default destination: desk'\n";
    std::ofstream(dir / "bin" / "lp")
        << "#!/bin/sh\necho \"$@\" > " << (dir / "lp.args").string() << "\n";
    fs::permissions(dir / "bin" / "lpstat", fs::perms::owner_all);
    fs::permissions(dir / "bin" / "lp", fs::perms::owner_all);
    setenv("PATH", ((dir / "bin").string() + ":" + savedPath).c_str(), 1);
    ::testing::internal::CaptureStdout();
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_PRINT, 0);
    out = ::testing::internal::GetCapturedStdout();
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_NE(std::string::npos, out.find("to the printer")) << out;
    std::ifstream args(dir / "lp.args");
    std::string line;
    std::getline(args, line);
    EXPECT_EQ(0u, line.rfind("-- " + (dir / "out").string() + "/print-", 0)) << line;
    EXPECT_TRUE(KelGetMessageBoxes().empty());

    // --text: the rows on screen as text.
    CBrowserCtrl::s_bPrintText = TRUE;
    ::testing::internal::CaptureStdout();
    m_pFrame->SendMessage(WM_COMMAND, ID_RECORD_PRINT, 0);
    out = ::testing::internal::GetCapturedStdout();
    CBrowserCtrl::s_bPrintText = FALSE;
    EXPECT_NE(std::string::npos, out.find("OrderID | Customer")) << out;
}

// Many rows make many pages, each with the header again.
TEST(BrowserPdf, RowsRunOnOverPages) {
    CStringArray captions;
    captions.Add("Name");
    captions.Add("Value");
    std::vector<CStringArray> rows(130);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].Add(CString(std::string(200, 'x').c_str())); // cut to the page
        rows[i].Add("1");
    }
    const fs::path path = fs::path(KEL_TEST_DATA_DIR) / "browser" / "pages.pdf";
    fs::create_directories(path.parent_path());
    const int nPages = WritePdf(path.string(), "Pages", captions, rows, "");
    EXPECT_EQ(3, nPages);
    EXPECT_EQ(0, WritePdf((path.parent_path() / "no" / "such" / "x.pdf").string(), "Pages",
                          captions, rows, ""));
}

// A query is taken apart at its own WHERE (not one in a sub-query or a string); ORDER BY is
// refused, grouping keeps it whole, and its layout key follows its text, not its spacing.
TEST(BrowserQuery, SplitsAtItsOwnWhere) {
    Query q;
    EXPECT_EQ("", SplitQuery("SELECT OrderID, City FROM Orders WHERE City = 'Berlin' AND "
                             "(Quantity > 10);",
                             q));
    EXPECT_EQ("SELECT OrderID, City FROM Orders", q.strSelect);
    EXPECT_EQ("City = 'Berlin' AND (Quantity > 10)", q.strWhere);
    EXPECT_EQ("", q.strHint);
    const std::string key = q.strKey;
    EXPECT_EQ(0u, key.rfind("Browser\\Query\\", 0));
    SplitQuery("select OrderID,City FROM Orders\n WHERE City = 'Berlin' AND (Quantity > 10)", q);
    EXPECT_NE(key, q.strKey); // another text
    SplitQuery("SELECT OrderID, City   FROM Orders WHERE City = 'Berlin' AND (Quantity > 10)", q);
    EXPECT_EQ(key, q.strKey);

    EXPECT_EQ("", SplitQuery("SELECT * FROM Orders WHERE CustomerID IN (SELECT CustomerID FROM "
                             "Customers WHERE City = 'x' ORDER BY 1)",
                             q));
    EXPECT_EQ("SELECT * FROM Orders", q.strSelect);
    EXPECT_EQ("CustomerID IN (SELECT CustomerID FROM Customers WHERE City = 'x' ORDER BY 1)",
              q.strWhere);
    EXPECT_EQ("", SplitQuery("SELECT 'WHERE' AS W, [Order By] FROM [Where]", q));
    EXPECT_EQ("", q.strWhere);
    EXPECT_EQ("SELECT 'WHERE' AS W, [Order By] FROM [Where]", q.strSelect);
    EXPECT_EQ("",
              SplitQuery("SELECT City, COUNT(*) FROM Orders WHERE Quantity > 1 GROUP BY City", q));
    EXPECT_EQ("", q.strWhere); // whole
    EXPECT_NE(std::string::npos,
              SplitQuery("SELECT * FROM Orders WHERE City > 'B' ORDER BY City", q).find("header"));
    EXPECT_NE("", SplitQuery("SELECT * FROM Orders WHERE ", q));
    EXPECT_EQ("", SplitQuery("SELECT * FROM Orders WHERE City LIKE '%e%'", q));
    EXPECT_NE(std::string::npos, q.strHint.find("'%e%'"));
}

// A server's name is told apart from a file's, and shown without its password or parameters.
TEST(BrowserDatabaseName, ServerNamesShownWithoutPassword) {
    EXPECT_TRUE(IsServerName("postgresql://kel@/db?host=/tmp"));
    EXPECT_TRUE(IsServerName("POSTGRES://h/db"));
    EXPECT_TRUE(IsServerName("odbc;DRIVER={PostgreSQL};SERVER=h"));
    EXPECT_FALSE(IsServerName("postgresql.db"));
    EXPECT_FALSE(IsServerName("/data/postgresql://x"));

    EXPECT_EQ("orders.db", ShownName("/home/me/data/orders.db"));
    EXPECT_EQ("postgresql://anna@db.example:5433/shop",
              ShownName("postgresql://anna:s3cret@db.example:5433/shop?sslmode=require"));
    EXPECT_EQ("postgresql://kel@/keltest", ShownName("postgresql://kel@/keltest?host=/tmp/s"));
    EXPECT_EQ("postgres://h/db", ShownName("postgres://h/db#x"));
    EXPECT_EQ("shop on db.example",
              ShownName("ODBC;DRIVER={PostgreSQL};SERVER=db.example;DATABASE=shop;PWD=s3cret"));
    for (const char* name : {"postgresql://anna:s3cret@h/db", "ODBC;UID=a;PWD=s3cret;SERVER=h"})
        EXPECT_EQ(std::string::npos, ShownName(name).find("s3cret")) << name;
}

// The query's own condition is a fixed filter: searches narrow it and All comes back to it,
// never to the whole table.
TEST_F(BrowserCtrlTest, SearchAndAllStayWithinTheQuery) {
    Query q;
    ASSERT_EQ("", SplitQuery("SELECT OrderID, Customer, City FROM Orders WHERE Quantity > 250", q));
    OpenFrame("", q.strSelect.c_str(), q.strWhere.c_str());
    const long nQuery = Scalar(m_strDb, "SELECT COUNT(*) FROM Orders WHERE Quantity > 250");
    ASSERT_GT(nQuery, 2);
    ASSERT_LT(nQuery, 60);
    EXPECT_EQ(nQuery, m_pGrid->m_pDoc->GetTot());
    m_pGrid->m_pDoc->SetFilter(0, "[OrderID] <= 30");
    m_pGrid->SendMessage(WM_RSC_RELOAD, 0, 0);
    EXPECT_EQ(Scalar(m_strDb, "SELECT COUNT(*) FROM Orders WHERE Quantity > 250 AND OrderID <= 30"),
              m_pGrid->m_pDoc->GetTot());
    m_pFrame->SendMessage(WM_COMMAND, IDC_SB_ALL, 0);
    KelRunUntilIdle();
    EXPECT_EQ(nQuery, m_pGrid->m_pDoc->GetTot());
}

} // namespace
