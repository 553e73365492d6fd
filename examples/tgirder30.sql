-- Five post-tensioned T-girders of 30.0 m (calculation span 29.2 m), 2004 code, 公路I级.
-- Deck 11.0 m: railings 0.25 m, sidewalks 0.75 m, carriageway 9.0 m; girders at 2.2 m.
-- Precast girders 2.0 m high with a 1.6 m flange and 0.6 m wet joints, C50 concrete,
-- tendons 7φs15.2 in 70 mm ducts. Applied to a copy of the template Girdova.mob.

UPDATE [控制信息] SET [采用规范]='2004桥梁规范', [结构类型]='预应力混凝土结构',
  [计算信息]='预应力筋设计', [预应力工艺]='后张法', [预应力构件]='A类构件',
  [边中梁截面是否相同]='相同', [边中梁配筋是否相同]='不同', [结构重要性系数]=1.0;

UPDATE [注释信息] SET [桥梁名称]='清河大桥', [设计单位]='省交通规划设计院',
  [计算者]='王工', [复核者]='刘工';

-- Transverse layout (m).
UPDATE [上构主跨横向信息] SET [车行道宽度]=9.0, [左侧人行道宽度]=0.75, [右侧人行道宽度]=0.75,
  [行车道数]=2, [主梁片数]=5, [左栏杆内侧坐标]=0.25, [边梁中轴线至左边缘的距离]=1.1,
  [边中梁中轴线之间的距离]=2.2, [中梁中轴线之间的距离]=2.2, [左边梁至盖梁左端点距离]=1.1,
  [边梁是否对称]='是', [边中梁是否相同]='是', [车行道中央处铺装层厚度]=0.18,
  [路缘石处铺装层厚度]=0.12, [边梁现浇接缝宽]=0.3, [中梁现浇接缝宽]=0.6;

-- Span 29.2 m, supports 0.4 m from the girder ends, three intermediate diaphragms
-- 1.6 m high and 0.16 m thick.
UPDATE [上构主跨纵向信息] SET [主梁计算跨径]=29.2, [相邻跨支座之间的距离]=0.4,
  [主梁支点与跨中横向分配系数变化点到左支点距离]=7.3, [每片梁的中横隔板数]=3,
  [横隔板的高度]=1.6, [横隔板的厚度]=0.16;

-- Section change points: the thickened end section up to 3.6 m, then the mid-span section.
INSERT INTO [上构主跨边梁纵向信息] VALUES (1, 0, 1), (2, 3.6, 2), (3, 14.6, 2);
INSERT INTO [上构主跨中梁纵向信息] VALUES (1, 0, 1), (2, 3.6, 2), (3, 14.6, 2);

-- Section types: 1 end section (web as wide as the bulb), 2 mid-span section.
INSERT INTO [截面信息] VALUES (1, '否', 6, 6, 2.2, 0.5, 0.2), (2, '否', 6, 6, 2.2, 0.5, 0.2);
CREATE TABLE [第1类截面参数] (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);
INSERT INTO [第1类截面参数] VALUES
  (1, 0.5, 0, 0), (2, 0.5, 0, 0.22), (3, 0.5, 0, 0.37), (4, 0.5, 0, 1.75), (5, 1.6, 0, 1.84),
  (6, 1.6, 0, 2.0);
CREATE TABLE [第2类截面参数] (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);
INSERT INTO [第2类截面参数] VALUES
  (1, 0.5, 0, 0), (2, 0.5, 0, 0.22), (3, 0.2, 0, 0.37), (4, 0.2, 0, 1.75), (5, 1.6, 0, 1.84),
  (6, 1.6, 0, 2.0);

-- Torsion dimensions of the T-girder (m): height to the flange's mid-thickness, bulb height
-- to its chamfer centroid, mean flange thickness, web thickness, bulb width.
UPDATE [上构主跨抗扭刚度数组] SET [主梁截面形式]='T梁', [HBT1]=1.9, [HBT2]=0.27, [HBT3]=0,
  [HBT4]=0, [HBT5]=0.2, [HBT6]=0.2, [HBT7]=0.5, [HBT8]=0;

-- Loads: crowd 3.0 kN/m² on the sidewalks, sidewalk 4.5 kN/m², railing 1.52 kN/m,
-- diaphragm 5.82 kN (edge girder, one side) and 11.65 kN (middle girder, both sides), the
-- diaphragm joints cast in place (2.9 kN).
UPDATE [荷载信息] SET [汽车荷载等级]='公路I级', [验算荷载等级]='挂车-80', [是否考虑履带车]=0,
  [人行道人群集度]=3.0, [全桥满布人群集度]=0, [人行道恒载]=4.5, [栏杆恒载]=1.52,
  [边主梁一块横隔板重]=5.82, [中主梁一块横隔板重]=11.65, [安装方式]=50, [现浇重量]=2.9,
  [特载轴位个数]=0;

-- Materials: unit weights kN/m³, moduli MPa.
UPDATE [上构材料信息] SET [预制梁容重]=26, [现浇部分容重]=25, [桥面铺装容重]=24,
  [预制梁弹性模量]=34500, [现浇部分弹性模量]=34500, [抗弯弹性模量折减系数]=1,
  [预制梁混凝土强度等级]='C50';

-- Ordinary reinforcement: 8φ16 HRB335 bottom bars (16.08 cm²), stirrups 2φ10 R235.
UPDATE [普通钢筋信息] SET [纵向受拉钢筋等级]='HRB335', [纵向受拉钢筋直径]=16,
  [重心至梁底的距离]=0.05, [箍筋等级]='R235', [箍筋面积]=1.571, [最大裂缝宽度]=0.2,
  [剪力筋重叠宽]=0, [混凝土箍筋承担剪力比]=0.6, [纵向受拉钢筋面积]=16.08;

-- Strands fpk 1860 MPa, jacked to 0.75 fpk, low relaxation, corrugated ducts.
UPDATE [预应力筋设计] SET [预应力钢束抗拉强度标准值]=1860, [预应力钢束抗拉强度设计值]=1260,
  [预应力钢束弹性模量]=195000, [预应力钢束张拉控制应力]=1395, [预应力钢束每次起弯数]=2,
  [锚头至梁顶最小距离]=0.2, [边梁锚头中心竖向最小间距]=0.35, [中梁锚头中心竖向最小间距]=0.35,
  [先张法钢束切断率]=0, [先张法每次切断钢束的束数]=0, [预应力钢束松弛系数]=0.3, [台座温差]=0,
  [孔道摩阻系数]=0.25, [锚具变形]=0.006, [孔道偏差系数]=0.0015, [徐变系数终值]=2.0,
  [收缩应变终值]=0.00025, [边中梁钢束预估信息]='不同';

-- Tendon estimate (design): layers by centroid height at mid-span (m), count, bend angle (°).
INSERT INTO [后张法边梁钢束信息] VALUES
  (1, '相同', 0.12, 2, 7), (2, '相同', 0.25, 2, 9), (3, '相同', 0.38, 1, 12);
INSERT INTO [后张法中梁钢束信息] VALUES (1, '相同', 0.12, 2, 7), (2, '相同', 0.25, 2, 10);
CREATE TABLE [边梁第1层钢束信息] (本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double);
INSERT INTO [边梁第1层钢束信息] VALUES (1, -0.4, 0.000973, 0.00385);
CREATE TABLE [边梁第2层钢束信息] (本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double);
INSERT INTO [边梁第2层钢束信息] VALUES (1, -0.4, 0.000973, 0.00385);
CREATE TABLE [边梁第3层钢束信息] (本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double);
INSERT INTO [边梁第3层钢束信息] VALUES (1, -0.4, 0.000973, 0.00385);
CREATE TABLE [中梁第1层钢束信息] (本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double);
INSERT INTO [中梁第1层钢束信息] VALUES (1, -0.4, 0.000973, 0.00385);
CREATE TABLE [中梁第2层钢束信息] (本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double);
INSERT INTO [中梁第2层钢束信息] VALUES (1, -0.4, 0.000973, 0.00385);

-- Tendon check data of the same tendons: anchor (X1, Y1), vertex (X2, Y2), radius (m),
-- steel and duct areas (m²), one tendon a row, tensioning batch.
INSERT INTO [后张法边梁钢束验算信息] VALUES
  (1, -0.4, 0.35, 4.0, 0.12, 40, 0.000973, 0.00385, 1, 1),
  (2, -0.4, 0.7, 5.0, 0.12, 40, 0.000973, 0.00385, 1, 1),
  (3, -0.4, 1.05, 6.0, 0.25, 30, 0.000973, 0.00385, 1, 2),
  (4, -0.4, 1.4, 7.0, 0.25, 30, 0.000973, 0.00385, 1, 2),
  (5, -0.4, 1.75, 8.0, 0.38, 25, 0.000973, 0.00385, 1, 2);
INSERT INTO [后张法中梁钢束验算信息] VALUES
  (1, -0.4, 0.35, 4.0, 0.12, 40, 0.000973, 0.00385, 1, 1),
  (2, -0.4, 0.7, 5.0, 0.12, 40, 0.000973, 0.00385, 1, 1),
  (3, -0.4, 1.05, 6.0, 0.25, 30, 0.000973, 0.00385, 1, 2),
  (4, -0.4, 1.4, 7.0, 0.25, 30, 0.000973, 0.00385, 1, 2);
