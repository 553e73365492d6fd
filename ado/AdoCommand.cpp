#include "ado/AdoCommand.h"

#include "platform/Gbk.h"

using adodb::Checked;
using adodb::Guard;

// ---- CAdoParameter -------------------------------------------------------------------------
CAdoParameter::CAdoParameter() : m_pParameter(adodb::CreateParameter()) {}

CAdoParameter::CAdoParameter(DataTypeEnum type, long size, ParameterDirectionEnum direction,
                             const CString& name)
    : CAdoParameter() {
    Checked(m_pParameter)->Touch();
    m_pParameter->Direction = direction;
    m_pParameter->Name = name;
    m_pParameter->Type = type;
    m_pParameter->Size = size;
}

CAdoParameter& CAdoParameter::operator=(const ParameterPtr& parameter) {
    if (parameter)
        m_pParameter = parameter;
    return *this;
}

CAdoParameter::~CAdoParameter() = default;

#define ADO_PARAMETER_SET(name, T, member)  \
    BOOL CAdoParameter::name(T value) {     \
        return Guard<BOOL>(FALSE, [&] {     \
            Checked(m_pParameter)->Touch(); \
            m_pParameter->member = value;   \
            return TRUE;                    \
        });                                 \
    }
ADO_PARAMETER_SET(SetPrecision, BYTE, Precision)
ADO_PARAMETER_SET(SetNumericScale, BYTE, NumericScale)
ADO_PARAMETER_SET(SetType, DataTypeEnum, Type)
ADO_PARAMETER_SET(SetSize, long, Size)
ADO_PARAMETER_SET(SetName, const CString&, Name)
ADO_PARAMETER_SET(SetDirection, ParameterDirectionEnum, Direction)
#undef ADO_PARAMETER_SET

DataTypeEnum CAdoParameter::GetType() {
    return Guard<DataTypeEnum>(adEmpty, [&] {
        Checked(m_pParameter)->Touch();
        return m_pParameter->Type;
    });
}
long CAdoParameter::GetSize() {
    return Guard<long>(-1, [&] {
        Checked(m_pParameter)->Touch();
        return m_pParameter->Size;
    });
}
CString CAdoParameter::GetName() {
    return Guard<CString>("", [&] {
        Checked(m_pParameter)->Touch();
        return m_pParameter->Name;
    });
}
ParameterDirectionEnum CAdoParameter::GetDirection() {
    return Guard<ParameterDirectionEnum>(adParamUnknown, [&] {
        Checked(m_pParameter)->Touch();
        return m_pParameter->Direction;
    });
}

// Sets the size first when it is 0, then the value.
BOOL CAdoParameter::Store(const CVariant& value, long size) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pParameter)->Touch();
        if (m_pParameter->Size == 0)
            m_pParameter->Size = size;
        m_pParameter->Touch();
        m_pParameter->Value = value;
        return TRUE;
    });
}

BOOL CAdoParameter::SetValue(const CVariant& value) {
    return Store(value, 16);
}
BOOL CAdoParameter::SetValue(const bool& value) {
    return Store(CVariant(value), 2);
}
BOOL CAdoParameter::SetValue(const int& value) {
    return Store(CVariant(value), 4);
}
BOOL CAdoParameter::SetValue(const long& value) {
    return Store(CVariant(value), 4);
}
BOOL CAdoParameter::SetValue(const double& value) {
    return Store(CVariant(value), 8);
}
BOOL CAdoParameter::SetValue(const CString& value) {
    // The size is the text's length in the GBK code page: a Chinese character counts 2.
    const long size = static_cast<long>(vantry::Utf8ToGbkLossy(value).size());
    return Store(value.empty() ? CVariant::Null() : CVariant(value), size);
}
BOOL CAdoParameter::SetValue(const COleDateTime& value) {
    return Store(CVariant::OfDouble(VT_DATE, value.m_dt), 8);
}
BOOL CAdoParameter::SetValue(const BYTE& value) {
    return Store(CVariant(value), 1);
}
BOOL CAdoParameter::SetValue(const short& value) {
    return Store(CVariant(value), 2);
}
BOOL CAdoParameter::SetValue(const float& value) {
    return Store(CVariant(value), 4);
}

template <class T, class C>
BOOL CAdoParameter::Read(T& value, C convert) {
    try {
        Checked(m_pParameter)->Touch();
        T converted = convert(m_pParameter->Value);
        value = converted;
        return TRUE;
    } catch (const CComError&) {
        return FALSE;
    }
}

BOOL CAdoParameter::GetValue(bool& value) {
    return Read(value, VariantToBool);
}
BOOL CAdoParameter::GetValue(BYTE& value) {
    return Read(value, VariantToByte);
}
BOOL CAdoParameter::GetValue(short& value) {
    return Read(value, VariantToShort);
}
BOOL CAdoParameter::GetValue(int& value) {
    return Read(value, [](const CVariant& v) { return static_cast<int>(VariantToLong(v)); });
}
BOOL CAdoParameter::GetValue(long& value) {
    return Read(value, VariantToLong);
}
BOOL CAdoParameter::GetValue(double& value) {
    return Read(value, VariantToDouble);
}
BOOL CAdoParameter::GetValue(CString& value) {
    return Read(value, VariantToString);
}
BOOL CAdoParameter::GetValue(COleDateTime& value) {
    return Read(value, VariantToDateTime);
}

// ---- CAdoCommand ---------------------------------------------------------------------------
CAdoCommand::CAdoCommand() : m_pCommand(adodb::CreateCommand()) {}

CAdoCommand::CAdoCommand(CAdoConnection* connection, const CString& text, CommandTypeEnum type)
    : CAdoCommand() {
    SetConnection(connection);
    if (!text.empty())
        PutCommandText(text.c_str());
    PutCommandType(type);
}

CAdoCommand::~CAdoCommand() {
    Release();
}

void CAdoCommand::Release() {
    try {
        Checked(m_pCommand).reset();
    } catch (const CComError&) {
    }
}

BOOL CAdoCommand::SetConnection(CAdoConnection* connection) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pCommand)
            ->SetActiveConnection(connection ? connection->GetConnection() : nullptr);
        return TRUE;
    });
}

BOOL CAdoCommand::PutCommandText(const char* text) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pCommand)->SetCommandText(text ? text : "");
        return TRUE;
    });
}

BOOL CAdoCommand::PutCommandType(CommandTypeEnum type) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pCommand)->SetCommandType(type);
        return TRUE;
    });
}

RecordsetPtr CAdoCommand::Execute(long options) {
    return Guard<RecordsetPtr>(nullptr, [&] { return Checked(m_pCommand)->Execute(options); });
}

BOOL CAdoCommand::Cancel() {
    return Guard<BOOL>(FALSE, [&] { return Checked(m_pCommand)->Cancel() == S_OK ? TRUE : FALSE; });
}

ParameterPtr CAdoCommand::CreateParameter(const char* name, DataTypeEnum type,
                                          ParameterDirectionEnum direction, long size,
                                          CVariant value) {
    return Guard<ParameterPtr>(nullptr, [&] {
        return Checked(m_pCommand)->CreateParameter(name ? name : "", type, direction, size, value);
    });
}

long CAdoCommand::GetState() {
    return Guard<long>(-1, [&] { return Checked(m_pCommand)->State(); });
}

BOOL CAdoCommand::SetCommandTimeOut(long seconds) {
    return Guard<BOOL>(FALSE, [&] {
        Checked(m_pCommand)->SetCommandTimeout(seconds);
        return TRUE;
    });
}

ParametersPtr CAdoCommand::GetParameters() {
    return Guard<ParametersPtr>(nullptr, [&] { return Checked(m_pCommand)->GetParameters(); });
}

HRESULT CAdoCommand::Append(ParameterPtr parameter) {
    return Guard<HRESULT>(S_OK, [&] {
        Checked(m_pCommand)->GetParameters()->Append(parameter);
        return S_OK;
    });
}

ParameterPtr CAdoCommand::GetParamter(const CString& name) {
    return Guard<ParameterPtr>(
        nullptr, [&] { return Checked(m_pCommand)->GetParameters()->Item(CVariant(name)); });
}

ParameterPtr CAdoCommand::GetParamter(long index) {
    return Guard<ParameterPtr>(nullptr, [&] {
        return Checked(m_pCommand)->GetParameters()->Item(CVariant(static_cast<int>(index)));
    });
}

CVariant CAdoCommand::GetValue(long index) {
    return Guard<CVariant>(CVariant::Null(), [&] {
        ParameterPtr p =
            Checked(m_pCommand)->GetParameters()->Item(CVariant(static_cast<int>(index)));
        p->Touch();
        return p->Value;
    });
}

CVariant CAdoCommand::GetValue(const CString& name) {
    return Guard<CVariant>(CVariant::Null(), [&] {
        ParameterPtr p = Checked(m_pCommand)->GetParameters()->Item(CVariant(name));
        p->Touch();
        return p->Value;
    });
}

CAdoParameter CAdoCommand::Lookup(const CVariant& key) {
    CAdoParameter parameter;
    try {
        parameter = Checked(m_pCommand)->GetParameters()->Item(key);
    } catch (const CComError&) {
    }
    return parameter;
}

CAdoParameter CAdoCommand::operator[](long index) {
    return Lookup(CVariant(static_cast<int>(index)));
}

CAdoParameter CAdoCommand::operator[](const CString& name) {
    return Lookup(CVariant(name));
}
