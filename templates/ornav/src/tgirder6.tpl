// T girder 6: flange tapering from H1 at the tip to H3 at the web TW-2*B1, bulb BB wide,
// H2 high, tapering over H4. Defaults: a precast T girder of about 25 m span.
// Defaults in centimetres (the section designer offers them as metres).
name T梁(变厚翼缘、马蹄)
category 2
number 6

param H   170.0  // 梁高
param H1  15.0   // 翼缘端部厚
param H2  20.0   // 马蹄高
param H3  25.0   // 翼缘根部厚
param H4  15.0   // 马蹄斜坡高
param TW  170.0  // 翼缘宽
param B1  70.0   // 翼缘长
param BB  50.0   // 马蹄宽

top #TW#
bottom #BB#
height #H#

polygon 外轮廓
point 0-(#BB#/2) 0-#H#/2
point #BB#/2 0-#H#/2
point #BB#/2 #H2#-#H#/2
point (#TW#/2-#B1#) #H2#+#H4#-#H#/2
point (#TW#/2-#B1#) #H#-#H3#-#H#/2
point #TW#/2 #H#-#H1#-#H#/2
point #TW#/2 #H#-#H#/2
point 0-(#TW#/2) #H#-#H#/2
point 0-(#TW#/2) #H#-#H1#-#H#/2
point 0-((#TW#/2-#B1#)) #H#-#H3#-#H#/2
point 0-((#TW#/2-#B1#)) #H2#+#H4#-#H#/2
point 0-(#BB#/2) #H2#-#H#/2
point 0-(#BB#/2) 0-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+15
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-15 left
vdim H1 #H#/2-#H1# #H#/2 #TW#/2+10
vdim H3 #H#/2-#H3# #H#/2 #TW#/2-#B1# left
hdim B1 #TW#/2-#B1# #TW#/2 #H#/2-#H3#-15 below
hdim BB 0-(#BB#/2) #BB#/2 0-#H#/2-15 below
vdim H2 0-#H#/2 #H2#-#H#/2 #BB#/2+10
vdim H4 #H2#-#H#/2 #H2#+#H4#-#H#/2 #BB#/2+10
