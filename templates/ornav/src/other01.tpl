// Other 1: a solid slab B x H. Defaults: about 6 m span.
// Defaults in centimetres (the section designer offers them as metres).
name 实心板
category 4
number 1

param H   35.0   // 板高
param B   99.0   // 板宽

top #B#
bottom #B#
height #H#

polygon 外轮廓
point 0-(#B#/2) 0-#H#/2
point #B#/2 0-#H#/2
point #B#/2 #H#-#H#/2
point 0-(#B#/2) #H#-#H#/2
point 0-(#B#/2) 0-#H#/2
end

// The picture's dimension lines.
hdim B 0-(#B#/2) #B#/2 #H#/2+8
vdim H 0-#H#/2 #H#/2 0-(#B#/2)-8 left
