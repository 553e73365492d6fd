// T girder 2: flange as number 1, web TW-2*B1-2*B2 down to the bottom, no bulb.
// Defaults: a precast T girder of about 16 m span.
// Defaults in centimetres (the section designer offers them as metres).
name T梁(等厚腹板)
category 2
number 2

param H   120.0  // 梁高
param H1  14.0   // 翼缘端部厚
param H2  18.0   // 翼缘中部厚
param H3  24.0   // 翼缘根部厚
param TW  160.0  // 翼缘宽
param B1  55.0   // 翼缘外段长
param B2  15.0   // 承托长

top #TW#
bottom #TW#-2*#B1#-2*#B2#
height #H#

polygon 外轮廓
point 0-((#TW#/2-#B1#-#B2#)) 0-#H#/2
point (#TW#/2-#B1#-#B2#) 0-#H#/2
point (#TW#/2-#B1#-#B2#) #H#-#H3#-#H#/2
point (#TW#/2-#B1#-#B2#)+#B2# #H#-#H2#-#H#/2
point #TW#/2 #H#-#H1#-#H#/2
point #TW#/2 #H#-#H#/2
point 0-(#TW#/2) #H#-#H#/2
point 0-(#TW#/2) #H#-#H1#-#H#/2
point 0-((#TW#/2-#B1#-#B2#)+#B2#) #H#-#H2#-#H#/2
point 0-((#TW#/2-#B1#-#B2#)) #H#-#H3#-#H#/2
point 0-((#TW#/2-#B1#-#B2#)) 0-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+15
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-15 left
vdim H1 #H#/2-#H1# #H#/2 #TW#/2+10
vdim H2 #H#/2-#H2# #H#/2 #TW#/2-#B1# left
vdim H3 #H#/2-#H3# #H#/2 #TW#/2-#B1#-#B2# left
hdim B1 #TW#/2-#B1# #TW#/2 #H#/2-#H3#-15 below
hdim B2 #TW#/2-#B1#-#B2# #TW#/2-#B1# #H#/2-#H3#-15 below
