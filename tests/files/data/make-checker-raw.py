# Writes checker-32x32.NEF: a minimal uncompressed DNG mosaic (RGGB, 12-bit white level,
# identity colour matrix) of 8 x 8 squares alternating between two greys. LibRaw reads it by
# its content whatever the name; 32 x 32 stays above LibRaw's smallest accepted size.
# Usage: python3 make-checker-raw.py checker-32x32.NEF
import struct, sys
W=H=32
# a flat mid-grey scene: every photosite the same, so the developed picture is grey
data=b''.join(struct.pack('<H', 2000 + ((x//8 + y//8) % 2) * 1000) for y in range(H) for x in range(W))
entries=[]
extra=b''
base_extra=None
def ent(tag,typ,count,value):
    entries.append((tag,typ,count,value))
# types: 1 BYTE,2 ASCII,3 SHORT,4 LONG,5 RATIONAL,10 SRATIONAL
tsize={1:1,2:1,3:2,4:4,5:8,10:8}
cm=[(1,1),(0,1),(0,1),(0,1),(1,1),(0,1),(0,1),(0,1),(1,1)]
ent(254,4,1,[0]); ent(256,4,1,[W]); ent(257,4,1,[H]); ent(258,3,1,[16]); ent(259,3,1,[1])
ent(262,3,1,[32803]); ent(271,2,None,b'Murovel\0'); ent(272,2,None,b'Test\0'); ent(273,4,1,['DATA']); ent(277,3,1,[1])
ent(278,4,1,[H]); ent(279,4,1,[len(data)]); ent(284,3,1,[1])
ent(33421,3,2,[2,2]); ent(33422,1,4,[0,1,1,2])
ent(50706,1,4,[1,4,0,0]); ent(50708,2,None,b'Murovel Test\0')
ent(50714,4,1,[0]); ent(50717,4,1,[4095])
ent(50721,10,9,cm); ent(50728,5,3,[(1,1),(1,1),(1,1)]); ent(50778,3,1,[21])
entries.sort(key=lambda e:e[0])
n=len(entries)
ifd_off=8
ifd_size=2+n*12+4
extra_off=ifd_off+ifd_size
out_entries=b''; extra=b''
data_off=None
# first compute extra size
def encode(typ,count,value):
    if typ==2: return value, len(value)
    if typ in (5,10):
        return b''.join(struct.pack('<ii' if typ==10 else '<II',a,b) for a,b in value), len(value)
    fmt={1:'B',3:'H',4:'I'}[typ]
    return b''.join(struct.pack('<'+fmt,v) for v in value), len(value)
encs=[]
for tag,typ,count,value in entries:
    if value==['DATA']: encs.append((tag,typ,'DATA')); continue
    b,c=encode(typ,count,value); encs.append((tag,typ,(b,c)))
# layout
cur=extra_off
blobs=[]
for tag,typ,v in encs:
    if v=='DATA': continue
    b,c=v
    if len(b)>4: blobs.append(b); cur+=len(b)+(len(b)%2)
data_off=cur
cur=extra_off
for tag,typ,v in encs:
    if v=='DATA':
        out_entries+=struct.pack('<HHII',tag,typ,1,data_off); continue
    b,c=v
    if len(b)>4:
        out_entries+=struct.pack('<HHII',tag,typ,c,cur); extra+=b+(b'\0' if len(b)%2 else b''); cur+=len(b)+(len(b)%2)
    else:
        out_entries+=struct.pack('<HHI',tag,typ,c)+b.ljust(4,b'\0')
f=b'II*\0'+struct.pack('<I',ifd_off)+struct.pack('<H',n)+out_entries+struct.pack('<I',0)+extra
assert len(f)==data_off
f+=data
open(sys.argv[1],'wb').write(f)
