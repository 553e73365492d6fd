// T girder 4: flange as number 3 with the fillet B3, bulb 2*BW wide, H5 high, tapering over
// H6. Defaults: a precast T girder of about 40 m span.
// Defaults in centimetres (the section designer offers them as metres).
name T梁(马蹄、腹板倒角)
category 2
number 4

param H   250.0  // 梁高
param H1  16.0   // 翼缘端部厚
param H2  20.0   // 翼缘中部厚
param H3  30.0   // 翼缘根部厚
param H5  25.0   // 马蹄高
param H6  20.0   // 马蹄斜坡高
param TW  200.0  // 翼缘宽
param B1  60.0   // 翼缘外段长
param B2  20.0   // 承托长
param B3  10.0   // 腹板倒角
param BW  30.0   // 马蹄半宽

top #TW#
bottom 2*#BW#
height #H#

polygon 外轮廓
point 0-(#BW#) 0-#H#/2
point #BW# 0-#H#/2
point #BW# #H5#-#H#/2
point (#TW#/2-#B1#-#B2#-#B3#) #H5#+#H6#-#H#/2
point (#TW#/2-#B1#-#B2#-#B3#) #H#-#H3#-#B3#-#H#/2
point (#TW#/2-#B1#-#B2#-#B3#)+#B3# #H#-#H3#-#H#/2
point (#TW#/2-#B1#-#B2#-#B3#)+#B3#+#B2# #H#-#H2#-#H#/2
point #TW#/2 #H#-#H1#-#H#/2
point #TW#/2 #H#-#H#/2
point 0-(#TW#/2) #H#-#H#/2
point 0-(#TW#/2) #H#-#H1#-#H#/2
point 0-((#TW#/2-#B1#-#B2#-#B3#)+#B3#+#B2#) #H#-#H2#-#H#/2
point 0-((#TW#/2-#B1#-#B2#-#B3#)+#B3#) #H#-#H3#-#H#/2
point 0-((#TW#/2-#B1#-#B2#-#B3#)) #H#-#H3#-#B3#-#H#/2
point 0-((#TW#/2-#B1#-#B2#-#B3#)) #H5#+#H6#-#H#/2
point 0-(#BW#) #H5#-#H#/2
point 0-(#BW#) 0-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+15
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-15 left
vdim H1 #H#/2-#H1# #H#/2 #TW#/2+10
vdim H2 #H#/2-#H2# #H#/2 #TW#/2-#B1# left
vdim H3 #H#/2-#H3# #H#/2 #TW#/2-#B1#-#B2#-#B3# left
hdim B1 #TW#/2-#B1# #TW#/2 #H#/2-#H3#-15 below
hdim B2 #TW#/2-#B1#-#B2# #TW#/2-#B1# #H#/2-#H3#-15 below
hdim B3 #TW#/2-#B1#-#B2#-#B3# #TW#/2-#B1#-#B2# #H#/2-#H3#-#B3#-15 below
hdim BW 0 #BW# 0-#H#/2-15 below
vdim H5 0-#H#/2 #H5#-#H#/2 #BW#+10
vdim H6 #H5#-#H#/2 #H5#+#H6#-#H#/2 #BW#+10
