#pragma once
// The command wrapper, which runs SQL statements on an open connection wrapper, and the
// parameter wrapper. Values reach a statement only as bound parameters ("?" placeholders,
// bound in the order of the command's parameters), never pasted into its text. Every
// provider call is guarded except the parameter's constructor with arguments and its
// assignment.

#include "ado/AdoConnection.h"

class CAdoParameter {
  public:
    CAdoParameter();
    // Unguarded: a provider error, E_POINTER when the object was not created, passes on.
    CAdoParameter(DataTypeEnum type, long size, ParameterDirectionEnum direction,
                  const CString& name);
    CAdoParameter(const CAdoParameter&) = default;  // shares the same parameter object
    CAdoParameter& operator=(const CAdoParameter&) = default;
    // Refers to the given parameter; an empty pointer leaves the wrapper as it was.
    CAdoParameter& operator=(const ParameterPtr& parameter);
    virtual ~CAdoParameter();

    BOOL SetPrecision(BYTE precision);
    BOOL SetNumericScale(BYTE scale);
    BOOL SetType(DataTypeEnum type);
    DataTypeEnum GetType();
    BOOL SetSize(long size);
    long GetSize();
    BOOL SetName(const CString& name);
    CString GetName();
    BOOL SetDirection(ParameterDirectionEnum direction);
    ParameterDirectionEnum GetDirection();

    BOOL SetValue(const CVariant& value);
    BOOL SetValue(const bool& value);
    BOOL SetValue(const int& value);
    BOOL SetValue(const long& value);
    BOOL SetValue(const double& value);
    BOOL SetValue(const CString& value);
    BOOL SetValue(const COleDateTime& value);
    BOOL SetValue(const BYTE& value);
    BOOL SetValue(const short& value);
    BOOL SetValue(const float& value);
    // A C string is a text (it would otherwise convert to bool).
    BOOL SetValue(const char* value) { return SetValue(CString(value ? value : "")); }

    BOOL GetValue(bool& value);
    BOOL GetValue(BYTE& value);
    BOOL GetValue(short& value);
    BOOL GetValue(int& value);
    BOOL GetValue(long& value);
    BOOL GetValue(double& value);
    BOOL GetValue(CString& value);
    BOOL GetValue(COleDateTime& value);

    ParameterPtr m_pParameter;

  private:
    BOOL Store(const CVariant& value, long size);
    template <class T, class C>
    BOOL Read(T& value, C convert);
};

class CAdoCommand {
  public:
    CAdoCommand();
    CAdoCommand(CAdoConnection* connection, const CString& text, CommandTypeEnum type);
    virtual ~CAdoCommand();
    CAdoCommand(const CAdoCommand&) = delete;
    CAdoCommand& operator=(const CAdoCommand&) = delete;

    void Release();
    BOOL SetConnection(CAdoConnection* connection);
    BOOL PutCommandText(const char* text);
    BOOL PutCommandType(CommandTypeEnum type);
    RecordsetPtr Execute(long options);

    BOOL Cancel();
    ParameterPtr CreateParameter(const char* name, DataTypeEnum type,
                                 ParameterDirectionEnum direction, long size, CVariant value);
    long GetState();
    BOOL SetCommandTimeOut(long seconds);
    ParametersPtr GetParameters();
    HRESULT Append(ParameterPtr parameter);
    ParameterPtr GetParamter(const CString& name);
    ParameterPtr GetParamter(long index);
    CVariant GetValue(long index);
    CVariant GetValue(const CString& name);
    CAdoParameter operator[](long index);
    CAdoParameter operator[](const CString& name);
    CommandPtr& GetCommand() { return m_pCommand; }

    CommandPtr m_pCommand;

  private:
    CAdoParameter Lookup(const CVariant& key);
};
