// Calls with no database reachable: from C++, from the C entry, and from a
// plain C program that has no Qt of its own.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "Cli_kvp00917.h"
#include "Exception.h"
#include "FakeHost.h"
#include "HostServices.h"
#include "PackageTestSupport.h"
#include "Pkg_kvp00917.h"
#include "Srv_kvp00917.h"

namespace {

// A SQLite file in a folder that does not exist.
QString BancoInalcancavel(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("nao-existe/kvp.db"));
}

class NoDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        SetHostFolderOverride(pasta.path());
        qputenv("KVP_DATABASE", BancoInalcancavel(pasta).toUtf8());
        fake = std::make_unique<FakeHost>();
        Initialize();
    }
    void TearDown() override
    {
        Finalize();
        fake.reset();
        qunsetenv("KVP_DATABASE");
        SetHostFolderOverride(QString());
    }

    QTemporaryDir pasta;
    std::unique_ptr<FakeHost> fake;
};

TEST_F(NoDatabaseTest, ConnectionFailureReachesTheCallerWithNothingLeftBehind)
{
    JanelaEmTeste nunca([](TfrmCancelaProd&) {});
    QString mensagem;
    try {
        Cli_kvp00917::CancelaProduto(QStringLiteral("0000000100"), QStringLiteral("CMD_0100"), QStringLiteral("CMD"),
                                     QString());
        ADD_FAILURE() << "no database: the call must fail";
    } catch (const EAbort&) {
        ADD_FAILURE() << "a connection failure must not be silent";
    } catch (const Exception& e) {
        mensagem = e.Message();
    }
    EXPECT_FALSE(mensagem.isEmpty());
    EXPECT_FALSE(nunca.Mostrada);
    EXPECT_EQ(Cli_kvp00917::frmCancelaProd, nullptr);
    EXPECT_EQ(rdmCancelaProd, nullptr);
    EXPECT_FALSE(Cli_kvp00917::boIdCriado);

    ::CancelaProduto("0000000100", "CMD_0100", "CMD", "");
    EXPECT_EQ(QString::fromUtf8(CancelaProdutoErro()), mensagem);
    EXPECT_EQ(rdmCancelaProd, nullptr);
}

TEST_F(NoDatabaseTest, SettingThatNamesNoDatabaseIsRefusedAndCreatesNothing)
{
    QTemporaryDir trabalho;
    ASSERT_TRUE(trabalho.isValid());
    const QString antes = QDir::currentPath();
    QDir::setCurrent(trabalho.path());
    const struct {
        QString banco;
        QString motivo;
    } casos[] = {
        {QStringLiteral("://"), QStringLiteral("não é válida")}, // Qt's resource folder
        {QStringLiteral(":memory:"), QStringLiteral("não é válida")},
        {QStringLiteral("mysql://kvp:Segr3do@10.0.0.5/vendas"), QStringLiteral("não é válida")},
        {QStringLiteral("Server=10.0.0.7;Uid=sa;Pwd=Segr3do"), QStringLiteral("não é válida")},
        {trabalho.path(), QStringLiteral("é uma pasta")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.banco.toStdString());
        qputenv("KVP_DATABASE", caso.banco.toUtf8());
        ::CancelaProduto("0000000100", "CMD_0100", "CMD", "");
        const QString erro = QString::fromUtf8(CancelaProdutoErro());
        EXPECT_TRUE(erro.contains(caso.motivo)) << erro.toStdString();
        EXPECT_FALSE(erro.contains(QStringLiteral("Segr3do"))) << erro.toStdString();
        EXPECT_EQ(rdmCancelaProd, nullptr);
    }
    QDir::setCurrent(antes);
    const auto vazia = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    EXPECT_EQ(QDir(trabalho.path()).entryList(vazia), QStringList()) << "nothing created in the working folder";
    EXPECT_EQ(QDir(pasta.path()).entryList(vazia), QStringList()) << "nothing created in the host folder";
}

TEST(NoDatabaseTestCHost, PlainCProgramCallsTwiceWithoutADatabaseAndGetsTheFailureText)
{
    // The build's bin folder, where the test programs live too.
    const QString bin = qEnvironmentVariable("KVP_BIN_DIR", QCoreApplication::applicationDirPath());
    ASSERT_TRUE(QFileInfo(bin + QStringLiteral("/c_host")).isExecutable()) << bin.toStdString();

    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const struct {
        const char* nome;
        QString banco;
    } casos[] = {
        // A closed port on loopback; the password must never be printed.
        {"PostgreSQL", QStringLiteral("postgresql://kvp:s3gr3d0@127.0.0.1:1/kvp")},
        {"PostgreSQL, password in the query", QStringLiteral("postgresql://kvp@127.0.0.1:1/kvp?password=s3gr3d0")},
        {"ODBC", QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=127.0.0.1,1;Uid=sa;PWD = {s3gr3d0;x}")},
        {"SQLite", BancoInalcancavel(pasta)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const CHostRun host = RodaCHost(bin, pasta.path(), caso.banco, {}, 120000);
        ASSERT_TRUE(host.Terminou) << "c_host did not finish";
        const QString& out = host.Saida;
        const QString& err = host.Erros;
        EXPECT_EQ(host.Codigo, 0) << out.toStdString() << err.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("chamada 1: erro: "))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("chamada 2: erro: "))) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("s3gr3d0")) || err.contains(QStringLiteral("s3gr3d0")));
    }
}

} // namespace
