"""Reads what the loader of a Windows program looks at: the machine, the
optional header's kind, the subsystem and its version, the flags of the image,
the import table, the resources and where its code lies."""
import struct

MACHINES = {0x014C: "i686", 0x8664: "x86_64"}
PE32, PE32_PLUS = 0x10B, 0x20B
ORDINAL_FLAGS = {PE32: 1 << 31, PE32_PLUS: 1 << 63}
IMAGE_SCN_MEM_EXECUTE = 0x20000000


def read_pe_file(path):
    with open(path, "rb") as f:
        return PeFile(f.read(), path)


class PeFile:
    def __init__(self, data, name):
        self.data = data
        if self.data[:2] != b"MZ":
            raise ValueError(f"{name}: no MZ header")
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError(f"{name}: no PE signature")
        machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", self.data, pe + 4)
        optional = pe + 24
        self.machine = MACHINES.get(machine, hex(machine))
        self.magic = struct.unpack_from("<H", self.data, optional)[0]
        self.os_version = struct.unpack_from("<HH", self.data, optional + 40)
        self.subsystem_version = struct.unpack_from("<HH", self.data, optional + 48)
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", self.data, optional + 68)
        directories = optional + (96 if self.magic == PE32 else 112)
        self.import_rva = struct.unpack_from("<I", self.data, directories + 8)[0]
        self.resource_rva = struct.unpack_from("<I", self.data, directories + 16)[0]
        if self.magic == PE32:
            self.image_base = struct.unpack_from("<I", self.data, optional + 28)[0]
        else:
            self.image_base = struct.unpack_from("<Q", self.data, optional + 24)[0]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<IIII", self.data, table + 40 * i + 8) for i in range(sections)]
        flags = [struct.unpack_from("<I", self.data, table + 40 * i + 36)[0] for i in range(sections)]
        self.code_sections = [section for section, flag in zip(self.sections, flags)
                              if flag & IMAGE_SCN_MEM_EXECUTE]

    def offset(self, rva):
        for virtual_size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_offset + rva - address
        raise ValueError(f"address {rva:#x} lies in no section")

    def text(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        """{dll: [function names]}; an import by ordinal is named '#<n>'."""
        result = {}
        entry_size, fmt = (4, "<I") if self.magic == PE32 else (8, "<Q")
        descriptor = self.offset(self.import_rva) if self.import_rva else None
        while descriptor is not None:
            lookup, _, _, name, thunks = struct.unpack_from("<IIIII", self.data, descriptor)
            if name == 0:
                break
            functions = result.setdefault(self.text(name), [])
            at = self.offset(lookup or thunks)
            while True:
                value = struct.unpack_from(fmt, self.data, at)[0]
                if value == 0:
                    break
                if value & ORDINAL_FLAGS[self.magic]:
                    functions.append(f"#{value & 0xFFFF}")
                else:
                    functions.append(self.text(value + 2))
                at += entry_size
            descriptor += 20
        return result

    def resources(self):
        """{(type, name, language): bytes}; types and names are numbers or texts."""
        result = {}
        if not self.resource_rva:
            return result
        root = self.offset(self.resource_rva)

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
                if name & 0x80000000:
                    at = root + (name & 0x7FFFFFFF)
                    length = struct.unpack_from("<H", self.data, at)[0]
                    name = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                yield name, target

        for kind, types in entries(root):
            for name, names in entries(root + (types & 0x7FFFFFFF)):
                for language, leaf in entries(root + (names & 0x7FFFFFFF)):
                    rva, size = struct.unpack_from("<II", self.data, root + leaf)
                    start = self.offset(rva)
                    result[(kind, name, language)] = self.data[start:start + size]
        return result
