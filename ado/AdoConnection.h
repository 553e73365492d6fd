#pragma once
// The connection wrapper and the variant conversion functions, the one rule by which the
// reinforced-concrete engine and the section designer turn a database value into a number
// or a text.
//
// Every operation that calls the provider catches its error and returns the operation's
// failure value (FALSE, -1, 0, an empty pointer or ""); nothing is shown or logged. Only
// Release is unguarded. The project file is opened read-write and never created.

#include "ado/AdoProvider.h"

bool VariantToBool(const CVariant& value);
BYTE VariantToByte(const CVariant& value);
short VariantToShort(const CVariant& value);
long VariantToLong(const CVariant& value);
double VariantToDouble(const CVariant& value);
CString VariantToString(const CVariant& value);
COleDateTime VariantToDateTime(const CVariant& value);
COleCurrency VariantToCurrency(const CVariant& value);

class CAdoConnection {
  public:
    CAdoConnection();
    virtual ~CAdoConnection();
    CAdoConnection(const CAdoConnection&) = delete;
    CAdoConnection& operator=(const CAdoConnection&) = delete;

    BOOL Open(const CString& connect, long options);
    // The password is part of the connection string only: the project files carry none.
    BOOL OpenAccess(const CString& path, const CString& password, long options);
    BOOL OpenSqlServer(const CString& server, const CString& database, const CString& user,
                       const CString& password, long options);
    BOOL OpenUdl(const char* path, long options);
    BOOL IsOpen();
    void Close();
    // Unguarded: on a wrapper without its object it throws CComError (E_POINTER).
    void Release();
    BOOL SetMode(ConnectModeEnum mode);
    long BeginTrans();
    BOOL CommitTrans();
    BOOL RollbackTrans();
    ConnectionPtr& GetConnection() { return m_pConnection; }

    RecordsetPtr Execute(const char* sql, long options);
    HRESULT Cancel();
    CString GetLastError();
    ErrorsPtr GetErrors();
    ErrorPtr GetError(long index);
    long GetConnectTimeOut();
    BOOL SetConnectTimeOut(long seconds);
    CString GetDefaultDatabase();
    CString GetProviderName();
    CString GetVersion();
    long GetState();
    ConnectModeEnum GetMode();
    RecordsetPtr OpenSchema(SchemaEnum schema);

    CString m_strConnect;
    ConnectionPtr m_pConnection;
};
