"""Reading binary glTF (.glb) files with Python's standard library, and telling whether two exports
of one script hold the same model.

Blender's exporter is not byte-stable: normals differ in their last bit from run to run, and the
vertices it merges (and so the order of vertices and indices) follow from them. Two files are
therefore compared as their JSON without the byte layout, meshes as triangle lists sorted by
position, and every value within a tolerance, so only a real change shows.
"""
import hashlib
import json
import struct

COMPONENTS = {5120: "b", 5121: "B", 5122: "h", 5123: "H", 5125: "I", 5126: "f"}
WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


class Glb:
    def __init__(self, path):
        with open(path, "rb") as fh:
            data = fh.read()
        if len(data) < 20:
            raise ValueError(f"{path}: too short for a binary glTF file")
        magic, version, length = struct.unpack_from("<III", data, 0)
        if magic != 0x46546C67 or version != 2 or length != len(data):
            raise ValueError(f"{path}: not a binary glTF 2.0 file")
        json_len, kind = struct.unpack_from("<II", data, 12)
        if kind != 0x4E4F534A:
            raise ValueError(f"{path}: the first chunk is not JSON")
        self.doc = json.loads(data[20:20 + json_len])
        self.blob = b""
        off = 20 + json_len
        if off + 8 <= len(data):
            bin_len, _ = struct.unpack_from("<II", data, off)
            self.blob = data[off + 8:off + 8 + bin_len]

    def view(self, index):
        bv = self.doc["bufferViews"][index]
        start = bv.get("byteOffset", 0)
        return self.blob[start:start + bv["byteLength"]]

    def accessor(self, index):
        """An accessor's values as a list of tuples (one tuple an element)."""
        acc = self.doc["accessors"][index]
        fmt = COMPONENTS[acc["componentType"]]
        width = WIDTH[acc["type"]]
        bv = self.doc["bufferViews"][acc["bufferView"]]
        size = struct.calcsize("<" + fmt)
        stride = bv.get("byteStride", size * width)
        raw = self.view(acc["bufferView"])
        start = acc.get("byteOffset", 0)
        return [struct.unpack_from(f"<{width}{fmt}", raw, start + i * stride) for i in range(acc["count"])]

    def node_names(self):
        return [n.get("name", "") for n in self.doc.get("nodes", [])]

    def triangles(self):
        total = 0
        for mesh in self.doc.get("meshes", []):
            for prim in mesh["primitives"]:
                total += self.doc["accessors"][prim["indices"]]["count"] // 3
        return total


def _triangles(glb, prim):
    """A primitive's triangles, each as its three corners' attribute values, sorted by position."""
    attrs = sorted(prim["attributes"])
    columns = [glb.accessor(prim["attributes"][a]) for a in attrs]
    verts = [sum(corner, ()) for corner in zip(*columns)]
    place = attrs.index("POSITION")
    width = [WIDTH[glb.doc["accessors"][prim["attributes"][a]]["type"]] for a in attrs]
    start = sum(width[:place])

    def key(vert):
        return tuple(round(x, 4) for x in vert[start:start + 3])
    idx = [i[0] for i in glb.accessor(prim["indices"])]
    tris = []
    for k in range(0, len(idx), 3):
        t = [verts[idx[k]], verts[idx[k + 1]], verts[idx[k + 2]]]
        # The same triangle, whichever corner the exporter wrote first (the winding kept).
        r = min(range(3), key=lambda i: key(t[i]))
        t = t[r:] + t[:r]
        tris.append((tuple(key(c) for c in t), t))
    tris.sort(key=lambda kt: kt[0])
    return [t for _, t in tris]


def _close(a, b, tolerance):
    return len(a) == len(b) and all(abs(x - y) <= tolerance for x, y in zip(a, b))


def differences(path_a, path_b, tolerance=1e-3):
    """What differs between two .glb files, as lines; none when they hold the same model."""
    a, b = Glb(path_a), Glb(path_b)
    out = []

    def skeleton_of(glb):
        doc = json.loads(json.dumps(glb.doc))
        doc.get("asset", {}).pop("generator", None)
        for mesh in doc.get("meshes", []):
            for prim in mesh["primitives"]:
                prim["attributes"] = sorted(prim["attributes"])
                prim.pop("indices")
        for acc in doc.get("accessors", []):
            for k in ("bufferView", "byteOffset", "count", "min", "max"):
                acc.pop(k, None)
        for img in doc.get("images", []):
            img.pop("bufferView", None)
        doc.pop("bufferViews", None)
        doc.pop("buffers", None)
        return doc
    if skeleton_of(a) != skeleton_of(b):
        out.append("the scene, skins, materials or clip names differ")
        return out
    mesh_accessors = set()
    for m, (ma, mb) in enumerate(zip(a.doc.get("meshes", []), b.doc.get("meshes", []))):
        for p, (pa, pb) in enumerate(zip(ma["primitives"], mb["primitives"])):
            mesh_accessors.update(pa["attributes"].values())
            mesh_accessors.add(pa["indices"])
            ta, tb = _triangles(a, pa), _triangles(b, pb)
            if len(ta) != len(tb):
                out.append(f"mesh {m} part {p}: {len(ta)} triangles against {len(tb)}")
                continue
            bad = sum(1 for x, y in zip(ta, tb) if not _close(sum(x, ()), sum(y, ()), tolerance))
            if bad:
                out.append(f"mesh {m} part {p}: {bad} of {len(ta)} triangles differ")
    for i in range(len(a.doc.get("accessors", []))):
        if i in mesh_accessors:
            continue
        va, vb = a.accessor(i), b.accessor(i)
        if len(va) != len(vb) or not all(_close(x, y, tolerance) for x, y in zip(va, vb)):
            out.append(f"accessor {i} ({a.doc['accessors'][i]['type']}) differs")
    for i, (ia, ib) in enumerate(zip(a.doc.get("images", []), b.doc.get("images", []))):
        if hashlib.sha256(a.view(ia["bufferView"])).digest() != hashlib.sha256(b.view(ib["bufferView"])).digest():
            out.append(f"image {i} ({ia.get('name')}) differs")
    return out
