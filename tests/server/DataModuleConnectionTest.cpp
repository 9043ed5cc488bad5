// Where the module finds its database, and what an operator reads when it
// cannot reach it: the database named, its password never.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "Connection.h"
#include "Exception.h"
#include "HostServices.h"
#include "RdmCancelaProd.h"
#include "Srv_kvp00917.h"
#include "ado/ADO.h"

namespace {

class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {}
    ~EnvironmentGuard()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_value;
};

struct HostFolderGuard {
    ~HostFolderGuard() { SetHostFolderOverride(QString()); }
};

// What an operator would read when connecting fails.
QString connectFailure(const QString& connectionString)
{
    TADOConnection connection;
    connection.ConnectionString = connectionString;
    try {
        connection.Open();
    } catch (const std::exception& e) {
        EXPECT_FALSE(connection.Connected());
        EXPECT_FALSE(TryConnect(connection));
        const QString text = ADOExceptionMessage(e, connection, QString());
        EXPECT_EQ(connection.LastError().isEmpty(), false);
        return text + QStringLiteral(" | ") + connection.LastError();
    }
    ADD_FAILURE() << "connected to " << connectionString.toStdString();
    return QString();
}

TEST(DataModuleConnection, DatabaseSettingComesFromEnvironmentThenIniThenDemoFile)
{
    EnvironmentGuard env("KVP_DATABASE");
    HostFolderGuard host;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SetHostFolderOverride(folder.path());
    qunsetenv("KVP_DATABASE");

    EXPECT_EQ(_GetStringConexQrv(QString()), QDir(folder.path()).filePath(QStringLiteral("kvp-demo.db")));

    QFile ini(QDir(folder.path()).filePath(QStringLiteral("kvp.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
    ini.write("; banco do restaurante\n[kvp]\nDatabase = dados/vendas.db\n");
    ini.close();
    EXPECT_EQ(_GetStringConexQrv(QString()), QDir(folder.path()).filePath(QStringLiteral("dados/vendas.db")))
        << "a relative file lives next to the host";

    const QString odbc = QStringLiteral("Driver={Oracle in OraClient19};Dbq=VENDAS;Uid=kvp;Pwd=a,b;c");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    ini.write(("database=" + odbc + "\n").toUtf8());
    ini.close();
    EXPECT_EQ(_GetStringConexQrv(QString()), odbc) << "commas and semicolons are part of the value";

    qputenv("KVP_DATABASE", "postgresql://kvp@servidor:5432/vendas");
    EXPECT_EQ(_GetStringConexQrv(QString()), QStringLiteral("postgresql://kvp@servidor:5432/vendas"));
}

TEST(DataModuleConnection, EveryKindOfConnectionStringNamesItsDialect)
{
    EXPECT_EQ(TADOConnection::DialectOf(QStringLiteral("/var/lib/kvp/vendas.db")), TSqlDialect::SQLite);
    EXPECT_EQ(TADOConnection::DialectOf(QStringLiteral("postgresql://kvp:x@10.0.0.5/vendas?sslmode=require")),
              TSqlDialect::PostgreSQL);
    EXPECT_EQ(TADOConnection::DialectOf(QStringLiteral("Driver={Oracle in OraClient19};Dbq=VENDAS;Uid=kvp;Pwd=x")),
              TSqlDialect::Oracle);
    EXPECT_EQ(TADOConnection::DialectOf(QStringLiteral("Provider=MSDAORA.1;Data Source=VENDAS;User ID=kvp;Password=x")),
              TSqlDialect::Oracle);
    EXPECT_EQ(TADOConnection::DialectOf(QStringLiteral(
                  "Driver={ODBC Driver 18 for SQL Server};Server=tcp:10.0.0.7,1433;Database=vendas;Uid=sa;Pwd=x")),
              TSqlDialect::MSSQL);
    EXPECT_EQ(TADOConnection::DialectOf(QString()), TSqlDialect::Unknown);
}

TEST(DataModuleConnection, PasswordsNeverReachMessages)
{
    EXPECT_EQ(MaskPassword(QStringLiteral("postgresql://kvp:S3nh%40Forte@10.0.0.5:5432/vendas")),
              QStringLiteral("postgresql://kvp:****@10.0.0.5:5432/vendas"));
    EXPECT_EQ(MaskPassword(QStringLiteral("Driver={SQL Server};Server=x;Uid=sa;PWD={p;w};Database=v")),
              QStringLiteral("Driver={SQL Server};Server=x;Uid=sa;PWD=****;Database=v"));

    // Nothing listens on port 1 of the loopback.
    const QString refused = connectFailure(QStringLiteral("postgresql://kvp:S3nhaSecreta@127.0.0.1:1/vendas"));
    EXPECT_FALSE(refused.contains(QStringLiteral("S3nhaSecreta"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("postgresql://kvp:****@127.0.0.1:1/vendas"))) << refused.toStdString();
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Não foi possível conectar ao banco de dados")))
        << refused.toStdString();

    const QString odbc = connectFailure(
        QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=x;Uid=sa;Pwd=Segredo#99"));
    EXPECT_FALSE(odbc.contains(QStringLiteral("Segredo#99"))) << odbc.toStdString();

    const QString base = qEnvironmentVariable("KVP_TEST_PG_URL");
    if (!base.isEmpty()) {
        // A real server refusing a database that does not exist.
        QUrl url(base);
        url.setPassword(QStringLiteral("OutraSenha77"));
        url.setPath(QStringLiteral("/banco_que_nao_existe"));
        const QString missing = connectFailure(url.toString());
        EXPECT_FALSE(missing.contains(QStringLiteral("OutraSenha77"))) << missing.toStdString();
        EXPECT_TRUE(missing.contains(QStringLiteral("banco_que_nao_existe"))) << missing.toStdString();
    }
}

// A password in each form a setting may carry it, and what of it may show.
struct PasswordForm {
    const char* form;
    QString setting;
    QStringList secrets; // as typed and as the driver reads it: an engine may echo either
    QString visible; // what still names the database
    QString piece; // a part of the password that must not show either
};

QList<PasswordForm> PasswordForms()
{
    return {
        {"URL user info, encoded",
         QStringLiteral("postgresql://kvp:S3nh%40Forte@10.0.0.5:5432/vendas"),
         {QStringLiteral("S3nh%40Forte"), QStringLiteral("S3nh@Forte")},
         QStringLiteral("@10.0.0.5:5432/vendas")},
        {"URL user info, raw @",
         QStringLiteral("postgres://kvp:Cru@Arroba@10.0.0.5/vendas"),
         {QStringLiteral("Cru@Arroba")},
         QStringLiteral("@10.0.0.5/vendas")},
        {"URL query, last",
         QStringLiteral("postgresql://kvp@10.0.0.5/vendas?sslmode=require&password=Qu3ry%26Pass"),
         {QStringLiteral("Qu3ry%26Pass"), QStringLiteral("Qu3ry&Pass")},
         QStringLiteral("sslmode=require")},
        {"URL query, first",
         QStringLiteral("postgresql://10.0.0.5/vendas?password=Pr1meiro&user=kvp"),
         {QStringLiteral("Pr1meiro")},
         QStringLiteral("user=kvp")},
        {"URL query, encoded key",
         QStringLiteral("postgresql://kvp@10.0.0.5/vendas?PASS%77ORD=Cod1ficada"),
         {QStringLiteral("Cod1ficada")},
         QStringLiteral("10.0.0.5/vendas")},
        {"URL user info and query",
         QStringLiteral("postgresql://kvp:Us3rInfo@10.0.0.5/vendas?password=N4Query"),
         {QStringLiteral("Us3rInfo"), QStringLiteral("N4Query")},
         QStringLiteral("10.0.0.5/vendas")},
        {"ODBC PWD",
         QStringLiteral("Driver={SQL Server};Server=x;Uid=sa;PWD=Segredo#99;Database=v"),
         {QStringLiteral("Segredo#99")},
         QStringLiteral("Database=v")},
        {"ODBC password, blanks",
         QStringLiteral("Driver={Oracle in OraClient19};Dbq=VENDAS;Uid=kvp; password = Espa50s ;"),
         {QStringLiteral("Espa50s")},
         QStringLiteral("Dbq=VENDAS")},
        {"ODBC braces",
         QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=x;Uid=sa;Pwd={Ch4ve;com}}chave};Database=v"),
         {QStringLiteral("{Ch4ve;com}}chave}"), QStringLiteral("Ch4ve;com}chave")},
         QStringLiteral("Database=v"),
         QStringLiteral("chave}")},
        {"OLE DB quotes",
         QStringLiteral("Provider=MSDAORA.1;Data Source=VENDAS;User ID=kvp;Password=\"Aspa;s\"\"Dupla\""),
         {QStringLiteral("\"Aspa;s\"\"Dupla\""), QStringLiteral("Aspa;s\"Dupla")},
         QStringLiteral("Data Source=VENDAS"),
         QStringLiteral("Dupla")},
    };
}

TEST(DataModuleConnection, FailureTextHidesThePasswordInEveryForm)
{
    for (const PasswordForm& f : PasswordForms()) {
        SCOPED_TRACE(f.form);
        const QString shown = MaskPassword(f.setting);
        EXPECT_TRUE(shown.contains(QStringLiteral("****")) && shown.contains(f.visible)) << shown.toStdString();

        TADOConnection connection;
        connection.ConnectionString = f.setting;
        TADOConnection other; // a failure text quoting a setting that is not this connection's
        const EDatabaseError quoted(QStringLiteral("falha ao abrir %1").arg(f.setting));
        // Connection failures name the database already masked; the reason after it must stay.
        const EDatabaseError named(QStringLiteral("falha ao abrir %1: motivo do erro").arg(MaskPassword(f.setting)));
        const EADOError echoed(QStringLiteral("adqItComanda: x"), QStringLiteral("adqItComanda"),
                               QStringLiteral("senha recusada: ") + f.secrets.join(QStringLiteral(" / ")), QString());
        const QString texts[] = {
            ADOExceptionMessage(quoted, connection, QString()),
            ADOExceptionMessage(quoted, other, QString()),
            ADOExceptionMessage(echoed, connection, QString()),
            ADOExceptionMessage(connection, f.setting),
        };
        for (const QString& text : texts) {
            EXPECT_TRUE(text.contains(QStringLiteral("****"))) << text.toStdString();
            for (const QString& secret : f.secrets + QStringList{f.piece})
                EXPECT_FALSE(!secret.isEmpty() && text.contains(secret)) << text.toStdString();
        }
        EXPECT_TRUE(texts[0].contains(f.visible)) << texts[0].toStdString();
        const QString reason = ADOExceptionMessage(named, connection, QString());
        EXPECT_TRUE(reason.contains(QStringLiteral(": motivo do erro"))) << reason.toStdString();
    }
}

TEST(DataModuleConnection, MissingSqliteFileOrFolderIsNamedAndNotCreated)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QStringLiteral("vendas.db"));
    const QString noFile = connectFailure(file);
    EXPECT_TRUE(noFile.contains(file)) << noFile.toStdString();
    EXPECT_FALSE(QFile::exists(file)) << "the module must not create an empty database";

    const QString inMissingFolder = QDir(folder.path()).filePath(QStringLiteral("nao/existe/vendas.db"));
    const QString noFolder = connectFailure(inMissingFolder);
    EXPECT_TRUE(noFolder.contains(QDir(folder.path()).filePath(QStringLiteral("nao/existe"))))
        << noFolder.toStdString();
}

TEST(DataModuleConnection, ModuleConnectsThroughItsEventsAndStartsUnconnected)
{
    EnvironmentGuard env("KVP_DATABASE");
    qputenv("KVP_DATABASE", "postgresql://kvp:S3nhaSecreta@127.0.0.1:1/vendas");
    EXPECT_EQ(Srv_kvp00917::rdmCancelaProd, nullptr);
    TrdmCancelaProd module;
    EXPECT_FALSE(module.adcCancelaProd.Connected());
    module.MtsDataModuleActivate(); // fails quietly
    EXPECT_FALSE(module.adcCancelaProd.Connected());
    EXPECT_EQ(module.adcCancelaProd.ConnectionString,
              QStringLiteral("postgresql://kvp:S3nhaSecreta@127.0.0.1:1/vendas"))
        << "the connection string is set before every connect";
    EXPECT_FALSE(module.adcCancelaProd.LastError().contains(QStringLiteral("S3nhaSecreta")));
    EXPECT_TRUE(module.adcCancelaProd.LastError().contains(QStringLiteral("127.0.0.1:1/vendas")));
}

} // namespace
