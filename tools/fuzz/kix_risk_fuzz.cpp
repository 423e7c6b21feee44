// The KIX risk-file reader on untrusted bytes: whatever it keeps is a
// table of valid postcodes, and codes made with it stay well-formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "print/kix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTPGKIXOption3 factory;
    factory.LoadRiskText(reinterpret_cast<const char*>(data), size);
    if (factory.GetRiskCount() > size / 7 + 1) std::abort();
    CTPGAddressBufferSimple* buffer = CTPGAddressBufferSimple::Create();
    buffer->SetLine(1, "1234AB Amsterdam");
    buffer->SetLine(5, "Plein 1940 45 12a");
    CTPGAddress* address = factory.CreateAddress(buffer);
    const std::string code = address->GetKixString();
    if (code.compare(0, 6, "1234AB") != 0 || code.size() > 18) std::abort();
    address->Release();
    buffer->Release();
    return 0;
}
