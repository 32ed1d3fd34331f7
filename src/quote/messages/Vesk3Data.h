#pragma once
// The base of every wire record: a record reads itself from a field reader and (where
// the protocol sends it) writes itself to a field writer. Both do nothing here.
//
// getInstance() gives the shared object that keeps what the boot login chose.
namespace nuvela {

class Vesk3Reader;
class Vesk3Writer;
class Vesk3SharedData;

class Vesk3Data {
public:
    virtual ~Vesk3Data() = default;

    virtual void writeStream(Vesk3Writer& writer);
    virtual void readStream(Vesk3Reader& reader);

    static Vesk3SharedData& getInstance();

protected:
    Vesk3Data() = default;
    Vesk3Data(const Vesk3Data&) = default;
    Vesk3Data& operator=(const Vesk3Data&) = default;
    Vesk3Data(Vesk3Data&&) = default;
    Vesk3Data& operator=(Vesk3Data&&) = default;
};

}  // namespace nuvela
