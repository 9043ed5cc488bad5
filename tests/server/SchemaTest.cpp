// The sales tables on each engine, and the tool that creates them.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "DbFixture.h"
#include "Exception.h"
#include "RdmCancelaProd.h"
#include "Srv_kvp00917.h"

namespace {

QString toolPath()
{
    // The tools are built next to the test programs.
    QString dir = qEnvironmentVariable("KVP_BIN_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    return dir + QStringLiteral("/kvp-dbinit");
}

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList& args, const QString& workingFolder = QString())
{
    QProcess p;
    p.setWorkingDirectory(workingFolder);
    p.start(toolPath(), args);
    ToolRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("kvp-dbinit did not finish");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class SchemaTest : public DbEngineTest {
protected:
    void SetUp() override
    {
        DbEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(QFile::exists(toolPath())) << toolPath().toStdString();
    }
    void TearDown() override
    {
        if (!m_schema.isEmpty())
            exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema));
        DbEngineTest::TearDown();
    }

    // An empty database of this engine for the tool, and the prefix that
    // reaches its tables from the fixture's connection.
    QString emptyDatabase()
    {
        if (engine() == TestEngine::SQLite) {
            m_tables = QString();
            return QDir(m_dir.path()).filePath(QStringLiteral("novo.db"));
        }
        m_schema = QStringLiteral("kvp_init_%1").arg(QCoreApplication::applicationPid());
        exec(QStringLiteral("CREATE SCHEMA %1").arg(m_schema));
        m_tables = m_schema + QLatin1Char('.');
        const QString base = qEnvironmentVariable("KVP_TEST_PG_URL");
        return base + (base.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?'))
            + QStringLiteral("options=")
            + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("-c search_path=%1").arg(m_schema)));
    }

    // The tool's tables on SQLite live in another file: attach it.
    void reachToolDatabase(const QString& db)
    {
        if (engine() == TestEngine::SQLite) {
            exec(QStringLiteral("ATTACH DATABASE ? AS novo"), {db});
            m_tables = QStringLiteral("novo.");
        }
    }

    QString t(const char* table) const { return m_tables + QString::fromLatin1(table); }

    QTemporaryDir m_dir;
    QString m_schema;
    QString m_tables;
};

TEST_P(SchemaTest, ToolCreatesSchemaWithDemoDataAndRefusesASecondRun)
{
    const QString db = emptyDatabase();
    const ToolRun first = runTool({db, QStringLiteral("--demo")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("1010"))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("DLV"))) << first.out.toStdString();
    reachToolDatabase(db);

    // What the screen needs to be tried on.
    const QList<QVariantList> states = rows(
        QStringLiteral("SELECT DISTINCT IDSTPRCOMVEN FROM %1 ORDER BY 1").arg(t("ITCOMANDAVEN")));
    EXPECT_EQ(states,
              (QList<QVariantList>{{QStringLiteral("1")},
                                   {QStringLiteral("2")},
                                   {QStringLiteral("3")},
                                   {QStringLiteral("4")},
                                   {QStringLiteral("6")},
                                   {QStringLiteral("7")}}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LENGTH(NRPRODCOMVEN) <> 6").arg(t("ITCOMANDAVEN")))
                  .toInt(),
              0);
    // A parent with two children directly below it.
    EXPECT_EQ(rows(QStringLiteral(
                       "SELECT C.NRPRODCOMVEN FROM %1 C JOIN %1 P ON P.CDFILIAL = C.CDFILIAL AND P.NRCOMANDA = "
                       "C.NRCOMANDA AND P.NRPRODCOMVEN = C.NRSEQPRODPAI ORDER BY 1")
                       .arg(t("ITCOMANDAVEN"))),
              (QList<QVariantList>{{QStringLiteral("000004")}, {QStringLiteral("000005")}}));
    EXPECT_GE(scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM %1 WHERE NRSEQPRODCOM IS NOT NULL AND CDPRODPROMOCAO IS NOT NULL")
                         .arg(t("ITCOMANDAVEN")))
                  .toInt(),
              2);
    EXPECT_GE(
        scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDDIVIDECONTA = 'S'").arg(t("ITCOMANDAVEN"))).toInt(), 1);
    for (const char* table : {"ITCOMANDAEST", "ITPEDIDOQRV", "ITPEDIDOQRVREL", "MOVBENEFICIOCONS", "MOVBENEFICIOCTR",
                              "MOVCAIXAMOB", "CAIXA", "IMPRLOJA", "MAPIMPRLOJA", "IMPRESSORA", "OCORRENCIA",
                              "PRODOCORRE", "GRUPOCOR", "LOJA", "VENDEDOR", "PARAMGERAL", "MESAJUNCAO"})
        EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t(table))).toInt(), 0) << table;
    EXPECT_EQ(scalar(QStringLiteral("SELECT NMPRODUTO FROM %1 WHERE CDPRODUTO = '1001'").arg(t("PRODUTO"))).toString(),
              QStringLiteral("Filé à parmegiana"));

    const int items = scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t("ITCOMANDAVEN"))).toInt();
    const ToolRun second = runTool({db, QStringLiteral("--demo")});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(QStringLiteral("Nada foi alterado"))) << second.err.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t("ITCOMANDAVEN"))).toInt(), items);
}

TEST_P(SchemaTest, TheModuleWorksOnADatabaseTheToolCreated)
{
    const QString db = emptyDatabase();
    const ToolRun run = runTool({db});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    qputenv("KVP_DATABASE", db.toUtf8());
    connectModule();
    ASSERT_TRUE(rdmCancelaProd->adcCancelaProd.Connected());
    TADOQuery q(&rdmCancelaProd->adcCancelaProd, QStringLiteral("adqTeste"));
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM ITCOMANDAVEN"));
    q.Open();
    EXPECT_EQ(q.FieldValue(QStringLiteral("N")).toInt(), 0);
}

TEST_P(SchemaTest, AmountsComeBackExactAndKeysAreUnique)
{
    for (int i = 1; i <= 10; ++i)
        exec(QStringLiteral("INSERT INTO ITCOMANDAVEN (CDFILIAL, NRCOMANDA, NRPRODCOMVEN, QTPRODCOMVEN, VRPRECCOMVEN, "
                            "VRDESCCOMVEN) VALUES ('0001', '10', ?, 3, 19.99, 0.10)"),
             {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))});
    TADOQuery q(&rdmCancelaProd->adcCancelaProd, QStringLiteral("adqTeste"));
    q.SetSQL(QStringLiteral("SELECT SUM(QTPRODCOMVEN * VRPRECCOMVEN - VRDESCCOMVEN + VRACRCOMVEN) AS TOTAL, "
                            "SUM(VRDESCCOMVEN) AS DESCONTO FROM ITCOMANDAVEN"));
    q.Open();
    const double total = q.FieldValue(QStringLiteral("TOTAL")).toDouble();
    const double desconto = q.FieldValue(QStringLiteral("DESCONTO")).toDouble();
    if (engine() == TestEngine::PostgreSQL) {
        EXPECT_EQ(total, 598.70) << "decimal columns: no binary error in sums";
        EXPECT_EQ(desconto, 1.00);
    } else {
        EXPECT_NEAR(total, 598.70, 1e-9);
        EXPECT_NEAR(desconto, 1.00, 1e-9);
    }

    // New item numbers rely on the key: a second line with the same number fails.
    EXPECT_THROW(exec(QStringLiteral(
                     "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRCOMANDA, NRPRODCOMVEN) VALUES ('0001', '10', '000001')")),
                 std::exception);
    EXPECT_NO_THROW(exec(QStringLiteral(
        "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRCOMANDA, NRPRODCOMVEN) VALUES ('0001', '11', '000001')")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDPRODREFIL FROM ITCOMANDAVEN WHERE NRCOMANDA = '11'")).toString(),
              QStringLiteral("N"))
        << "a line is listed unless it is marked as a refill";
}

KVP_INSTANTIATE_ENGINES(SchemaTest);

TEST(SchemaTestTool, FailsWithAClearMessageAndWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("nao/existe/vendas.db"));
    const ToolRun noFolder = runTool({missing, QStringLiteral("--demo")});
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_TRUE(noFolder.err.contains(QDir(dir.path()).filePath(QStringLiteral("nao/existe"))))
        << noFolder.err.toStdString();

    const ToolRun refused = runTool({QStringLiteral("postgresql://kvp:S3nhaSecreta@127.0.0.1:1/vendas")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("127.0.0.1:1/vendas"))) << refused.err.toStdString();
    EXPECT_FALSE((refused.err + refused.out).contains(QStringLiteral("S3nhaSecreta"))) << refused.err.toStdString();

    // A password in any form the setting may carry it; nothing listens on port 1.
    for (const QString& banco :
         {QStringLiteral("postgresql://kvp@127.0.0.1:1/vendas?password=S3nhaSecreta&sslmode=disable"),
          QStringLiteral("postgres://127.0.0.1:1/vendas?sslmode=disable&password=S3nha%53ecreta"),
          QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=127.0.0.1,1;Uid=sa;"
                         " PWD = {S3nha;Secreta}"),
          QStringLiteral("Provider=MSDAORA.1;Password=S3nhaSecreta;Data Source=VENDAS")}) {
        const ToolRun run = runTool({banco});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("****"))) << run.err.toStdString();
        EXPECT_FALSE((run.err + run.out).contains(QStringLiteral("Secreta"))) << run.err.toStdString();
    }

    const ToolRun resources = runTool({QStringLiteral("://")}, dir.path());
    EXPECT_EQ(resources.exitCode, 1);
    EXPECT_TRUE(resources.err.contains(QStringLiteral("não é válida"))) << resources.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "nothing created in the working folder";

    EXPECT_EQ(runTool({}).exitCode, 1);
    EXPECT_EQ(runTool({QStringLiteral("a.db"), QStringLiteral("--substituir")}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(QStringLiteral("a.db")));
}

} // namespace
